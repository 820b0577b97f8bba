#include "window/window_layout.h"

#include <gtest/gtest.h>

namespace platform::window {
namespace {

TEST(LayoutTest, WindowSizeOfTheScale) {
  EXPECT_EQ(ChooseScale(3, 1920, 1080, 9), 3);
  EXPECT_EQ(ChooseScale(0, 1920, 1080, 9), 2);  // 1440x800 fits 90% of the desktop
  EXPECT_EQ(ChooseScale(0, 3840, 2160, 8), 4);
  EXPECT_EQ(ChooseScale(0, 800, 600, 9), 1);  // never below one
  EXPECT_EQ(ChooseScale(0, 0, 0, 9), 1);      // desktop unknown
}

TEST(LayoutTest, ResizedWindowScalesByWholeNumbersAndCentres) {
  FrameShape text = TextFrame(9);
  Rect exact = ContentRect(720, 400, text);
  EXPECT_EQ(exact.x, 0);
  EXPECT_EQ(exact.y, 0);
  EXPECT_EQ(exact.width, 720);
  // Not quite twice as wide: still once, with black around it.
  Rect once = ContentRect(1439, 900, text);
  EXPECT_EQ(once.width, 720);
  EXPECT_EQ(once.height, 400);
  EXPECT_EQ(once.x, (1439 - 720) / 2);
  EXPECT_EQ(once.y, 250);
  Rect twice = ContentRect(1920, 1080, text);
  EXPECT_EQ(twice.width, 1440);
  EXPECT_EQ(twice.height, 800);
  EXPECT_EQ(twice.x, 240);
  EXPECT_EQ(twice.y, 140);
}

TEST(LayoutTest, GraphicsIsDoubledInTheSameHeight) {
  FrameShape graphics = GraphicsFrame();
  EXPECT_EQ(graphics.width, 640);  // the doubled picture
  EXPECT_EQ(graphics.height, 400);
  Rect in_text_window = ContentRect(720, 400, graphics);
  EXPECT_EQ(in_text_window.width, 640);
  EXPECT_EQ(in_text_window.height, 400);
  EXPECT_EQ(in_text_window.x, 40);
  EXPECT_EQ(TextFrame(8).width, 640);
}

TEST(LayoutTest, WindowPositionInDriverUnitsWhateverTheSize) {
  Rect content{240, 140, 1440, 800};  // 9-dot text at twice the size
  struct {
    int x, y;
    uint16_t driver_x, driver_y;
  } cases[] = {
      {240, 140, 0, 0},                   // top left pixel: column 1, row 1
      {240 + 17, 140 + 31, 7, 7},         // still the first cell
      {240 + 18, 140 + 32, 8, 8},         // the second cell
      {240 + 1439, 140 + 799, 639, 199},  // bottom right: column 80, row 25
      {0, 0, 0, 0},                       // in the black border: the nearest edge
      {1919, 1079, 639, 199},
  };
  for (const auto& c : cases) {
    DriverPosition position = WindowToDriver(c.x, c.y, content);
    EXPECT_EQ(position.x, c.driver_x) << c.x << "," << c.y;
    EXPECT_EQ(position.y, c.driver_y) << c.x << "," << c.y;
  }
}

TEST(LayoutTest, FourThirdsFrameRepeatsRowsByNearestNeighbour) {
  FrameShape text = TextFrame(9, true);
  EXPECT_EQ(text.height, 540);
  EXPECT_EQ(TextFrame(8, true).height, 480);
  EXPECT_EQ(GraphicsFrame(true).height, 480);
  EXPECT_EQ(ChooseScale(0, 1920, 1080, 9, true), 1);  // 1440x1080 would not fit 90%
  Rect twice = ContentRect(1440, 1080, text);
  EXPECT_EQ(twice.width, 1440);
  EXPECT_EQ(twice.height, 1080);
  // 400 rows over 540: 27 lines for every 20 rows, each row once or twice.
  EXPECT_EQ(SourceRow(0, 400, 540), 0);
  EXPECT_EQ(SourceRow(1, 400, 540), 1);
  EXPECT_EQ(SourceRow(2, 400, 540), 1);
  EXPECT_EQ(SourceRow(539, 400, 540), 399);
  // The first content row of each image row is where SourceRow reaches it,
  // so a band of changed rows is redrawn exactly.
  for (int height : {400, 540, 800, 1080}) {
    for (int row = 0; row < height; ++row) {
      int source = SourceRow(row, 400, height);
      EXPECT_LT(row, FirstContentRow(source + 1, 400, height)) << height << " " << row;
      EXPECT_GE(row, FirstContentRow(source, 400, height)) << height << " " << row;
    }
  }
  EXPECT_EQ(FirstContentRow(400, 400, 540), 540);
  EXPECT_EQ(FirstContentRow(3, 400, 800), 6);  // square pixels: whole multiples
}

}  // namespace
}  // namespace platform::window
