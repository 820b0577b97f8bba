// The derivation of every presentation from the machine's pixels: the area
// resampling that gives each scan line the same share of any size.
#include "frontends/monitor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

RgbImage Lines(int width, int height, int lit_row) {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
  std::fill_n(&image.pixels[static_cast<size_t>(lit_row) * width * 3], width * 3, 255);
  return image;
}

TEST(Monitor, WholeFactorsRepeatEachPixel) {
  RgbImage image = Lines(3, 2, 1);
  image.pixels[0] = 7;  // red of (0, 0)
  RgbImage scaled = ScaleByArea(image, 9, 4);
  ASSERT_EQ(scaled.pixels.size(), 9u * 4 * 3);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      uint8_t expected = y >= 2 ? 255 : (x < 3 ? 7 : 0);
      EXPECT_EQ(scaled.pixels[(y * 9 + x) * 3], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(ScaleByArea(image, 3, 2).pixels, image.pixels);
}

TEST(Monitor, EveryScanLineWeighsTheSameAtAnyHeight) {
  // A stroke one scan line thick, at every line of the 400: at 540 (4:3),
  // 1080, 700 and 800 rows it is drawn as heavy, and where the line is
  // (the centre of its ink within a fifth of a row).
  for (int height : {540, 1080, 700, 800}) {
    double share = height / 400.0;
    for (int line = 0; line < 400; ++line) {
      RgbImage scaled = ScaleByArea(Lines(1, 400, line), 1, height);
      double ink = 0, moment = 0;
      for (int y = 0; y < height; ++y) {
        double coverage = scaled.pixels[static_cast<size_t>(y) * 3] / 255.0;
        ink += coverage;
        moment += coverage * (y + 0.5);
      }
      ASSERT_NEAR(ink, share, 0.01) << height << " line " << line;
      ASSERT_NEAR(moment / ink, (line + 0.5) * share, 0.2) << height << " line " << line;
    }
  }
}

TEST(Monitor, ABandOfRowsIsThatPartOfTheWhole) {
  RgbImage image = Lines(5, 400, 123);
  RgbImage whole = ScaleByArea(image, 7, 540);
  RowSpan rows = TargetRows(123, 124, 400, 540);
  EXPECT_EQ(rows.first, 166);  // line 123 spans rows 166.05 .. 167.4
  EXPECT_EQ(rows.end, 168);
  std::vector<uint8_t> band;
  ScaleRowsByArea(image, 7, 540, rows.first, rows.end, band);
  EXPECT_TRUE(std::equal(band.begin(), band.end(), &whole.pixels[rows.first * 7 * 3]));
  // Outside the span the line leaves nothing.
  EXPECT_EQ(whole.pixels[(rows.first - 1) * 7 * 3], 0);
  EXPECT_EQ(whole.pixels[rows.end * 7 * 3], 0);
}

}  // namespace
}  // namespace platform
