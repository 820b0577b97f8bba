// zara10-tool pcx2png and png2pcx, run as the user runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "picture/pcx_decoder.h"
#include "picture/pcx_fixture.h"
#include "support/harness.h"

namespace {

using test::RunProgram;
using test::RunTool;
using test::ScratchDir;

// A PNG reader and writer that is not the tool's own, so a mistake made alike in both directions
// of the tool still shows.
constexpr const char* kImageMagick = "/usr/bin/convert-im6.q16";

// Builds a binary PPM; rgb must hold width * height * 3 bytes, as nothing here checks it.
std::string Ppm(int width, int height, const std::string& rgb) {
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + rgb;
}

// An RGB (or, with alpha, RGBA) PNG of a PPM, written by ImageMagick.
void WritePng(const ScratchDir& dir, const std::string& name, const std::string& ppm) {
  // The png24: prefix keeps ImageMagick from writing a palette PNG for a picture of few colours,
  // so png2pcx has to build the palette itself.
  auto result = RunProgram({kImageMagick, "ppm:-", "png24:" + (dir / name)}, ppm);
  ASSERT_EQ(result.exit_code, 0) << result.err;
}

// RGB samples of any picture file, as ImageMagick reads it.
std::string RgbOf(const std::string& path) {
  // Raw samples of 8 bits, three to a pixel and without a header, the same layout that
  // RgbOfPicture builds.
  auto result = RunProgram({kImageMagick, path, "-depth", "8", "rgb:-"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.out;
}

// Uses the viewer's decoder. A failed decode is recorded, but the picture is still returned and
// the test goes on.
std::unique_ptr<PcxPicture> Decode(const std::string& pcx) {
  auto picture = std::make_unique<PcxPicture>();
  EXPECT_TRUE(DecodePcxFile(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), *picture));
  return picture;
}

// Looks each pixel's index up in the palette, so pictures with differently ordered palettes can be
// compared by what they show.
std::string RgbOfPicture(const PcxPicture& picture) {
  std::string rgb;
  for (uint32_t i = 0; i < ScreenBytes; ++i) {
    rgb.append(reinterpret_cast<const char*>(picture.Palette + picture.Pixels[i] * 3), 3);
  }
  return rgb;
}

// The file is of the kind the reader expects, and no run crosses a row end.
void ExpectWellFormedPcx(const std::string& pcx) {
  // The smallest size that has room for the header of 128 bytes and the closing 769: the 0Ch mark
  // and 256 colours of three bytes.
  ASSERT_GE(pcx.size(), 128u + 769u);
  auto byte = [&pcx](size_t i) { return static_cast<uint8_t>(pcx[i]); };
  EXPECT_EQ(byte(0), 0x0A);
  EXPECT_EQ(byte(3), 8);
  EXPECT_EQ(byte(65), 1);
  // The bytes per row, low byte first.
  EXPECT_EQ(byte(66) | byte(67) << 8, 320);
  size_t at = 128;
  for (int row = 0; row < 200; ++row) {
    int column = 0;
    while (column < 320) {
      ASSERT_LT(at, pcx.size());
      // A byte from C0h up is a run: its low six bits are the count and the next byte is the
      // colour, so FFh 11h is 63 pixels of colour 11h. A lower byte is itself one pixel. The
      // increment after this passes the colour byte in both cases.
      int count = byte(at) >= 0xC0 ? byte(at++) & 0x3F : 1;
      ASSERT_GE(count, 1) << "a count of 0";
      column += count;
      ++at;
    }
    // A run that went past column 320 leaves column above 320 and fails here, even if the total
    // number of pixels were right.
    ASSERT_EQ(column, 320) << "a run crosses the end of row " << row + 1;
  }
  // The rows must end right at the palette mark, with no bytes between them.
  EXPECT_EQ(at, pcx.size() - 769);
  EXPECT_EQ(byte(at), 0x0C);
}

TEST(PictureTools, PaletteRoundTripKeepsIndicesAndPalette) {
  ScratchDir dir;
  dir.Write("IN.PCX", test::DiagonalPicture());
  auto result = RunTool({"pcx2png", dir / "IN.PCX", dir / "out.png"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "zara10-tool pcx2png: " + (dir / "IN.PCX") +
                            ": warning: not an 8-bit one-plane PCX; decoded as the reader "
                            "would decode it\n");  // the fixture's header is all EEh
  auto original = Decode(test::DiagonalPicture());
  // Compared inside EXPECT_TRUE so that a failure does not print both pictures' samples.
  EXPECT_TRUE(RgbOf(dir / "out.png") == RgbOfPicture(*original));

  result = RunTool({"png2pcx", dir / "out.png", dir / "BACK.PCX"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::string back = dir.Read("BACK.PCX");
  ExpectWellFormedPcx(back);
  auto decoded = Decode(back);
  // Indices and palette are compared separately, because a renumbered palette would show the same
  // colours and still not be the same file content.
  EXPECT_EQ(0, std::memcmp(decoded->Pixels, original->Pixels, ScreenBytes));
  EXPECT_EQ(0, std::memcmp(decoded->Palette, original->Palette, PaletteBytes));
}

TEST(PictureTools, FewColoursStayExactManyAreReduced) {
  ScratchDir dir;
  std::string few, many;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // x / 40 runs from 0 to 7 and y / 8 from 0 to 24, so id runs from 0 to 199. At x = 100, y =
      // 50 it is 2 * 25 + 6 = 56, giving the colour (56, 144, 0). The blue value depends on the
      // column block alone and adds no further colours.
      int id = (x / 40) * 25 + y / 8;  // 200 colours
      few += {char(id), char(200 - id), char(x < 160 ? 0 : 255)};
      // Red takes 256 values across and green 200 down, so there are at least 51,200 colours, far
      // more than a palette of 256 can hold.
      many += {char(x * 255 / 319), char(y * 255 / 199), char((x + y) % 256)};
    }
  }
  WritePng(dir, "few.png", Ppm(320, 200, few));
  WritePng(dir, "many.png", Ppm(320, 200, many));
  for (const char* name : {"few", "many"}) {
    auto result = RunTool({"png2pcx", dir / (std::string(name) + ".png"), dir / "OUT.PCX"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::string pcx = dir.Read("OUT.PCX");
    ExpectWellFormedPcx(pcx);
    std::string rgb = RgbOfPicture(*Decode(pcx));
    if (std::string(name) == "few") {
      EXPECT_TRUE(rgb == few) << "200 colours need no reduction";
    } else {
      // The reduced picture stays close to the original.
      double error = 0;
      // Both samples are widened to int before the subtraction, so the difference cannot wrap. The
      // sum is divided by the number of samples, and the limit is a mean of 8 levels out of 255.
      for (size_t i = 0; i < rgb.size(); ++i) error += std::abs(uint8_t(rgb[i]) - uint8_t(many[i]));
      EXPECT_LT(error / static_cast<double>(rgb.size()), 8.0);
    }
  }
}

TEST(PictureTools, FitScalesOtherSizesOntoBlackOrRefusesThem) {
  ScratchDir dir;
  std::string red;
  // Appended as a list of three characters, because a string literal would end at its first zero
  // byte.
  for (int i = 0; i < 640 * 320; ++i) red += {'\xFF', '\0', '\0'};
  WritePng(dir, "wide.png", Ppm(640, 320, red));

  auto refused = RunTool({"png2pcx", dir / "wide.png", dir / "OUT.PCX"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("640x320, but a picture must be 320x200"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(dir.Exists("OUT.PCX"));

  // The width needs a factor of 320 / 640 = 0.5 and the height would allow 0.625; the smaller one
  // keeps the whole picture in, at 320x160, and leaves 40 rows to share out.
  auto fitted = RunTool({"png2pcx", "--fit", dir / "wide.png", dir / "OUT.PCX"});
  ASSERT_EQ(fitted.exit_code, 0) << fitted.err;
  auto picture = Decode(dir.Read("OUT.PCX"));
  auto colour = [&picture](int x, int y) {
    const uint8_t* rgb = picture->Palette + picture->Pixels[y * 320 + x] * 3;
    return std::vector<int>{rgb[0], rgb[1], rgb[2]};
  };
  // 320x160 in the middle, 20 black rows above and below.
  EXPECT_EQ(colour(0, 19), (std::vector<int>{0, 0, 0}));
  // Rows 20 and 179 are the first and last of the picture. They are tested against their black
  // neighbours, so a shift by one row fails.
  EXPECT_EQ(colour(0, 20), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(colour(319, 179), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(colour(319, 180), (std::vector<int>{0, 0, 0}));
}

TEST(PictureTools, BadInputIsRefusedWithExitCode2) {
  ScratchDir dir;
  dir.Write("text.png", "not a picture at all\n");
  WritePng(dir, "good.png", Ppm(320, 200, std::string(320 * 200 * 3, '\x40')));
  // 60 bytes keep the PNG signature and the IHDR chunk, 33 bytes together, so the file is
  // recognised as a PNG and fails only when it is read further.
  dir.Write("cut.png", dir.Read("good.png").substr(0, 60));
  dir.Write("SHORT.PCX", std::string(100, '\x0A'));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"png2pcx", dir / "text.png", dir / "O.PCX"}, "text.png: not a PNG file"},
           {{"png2pcx", dir / "cut.png", dir / "O.PCX"}, "cut.png: unreadable PNG"},
           {{"png2pcx", dir / "none.png", dir / "O.PCX"}, "none.png: No such file"},
           {{"png2pcx", dir / "good.png"}, "usage: zara10-tool png2pcx"},
           {{"pcx2png", dir / "SHORT.PCX", dir / "o.png"}, "shorter than the 128-byte PCX header"},
           {{"pcx2png", dir / "NONE.PCX", dir / "o.png"}, "NONE.PCX: No such file"},
       }) {
    auto result = RunTool(c.args);
    EXPECT_EQ(result.exit_code, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Checked once after all cases, as they share the two output names: none of them may have left a
  // file.
  EXPECT_FALSE(dir.Exists("O.PCX"));
  EXPECT_FALSE(dir.Exists("o.png"));
}

}  // namespace
