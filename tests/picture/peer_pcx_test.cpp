// Pictures written by other programs decode to what those programs' own
// decoders read from them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "picture/pcx_decoder.h"
#include "support/harness.h"

namespace {

constexpr const char* kImageMagick = "/usr/bin/convert-im6.q16";

// 250 colours, so that indices from C0h up need escaping: long runs in the
// top half (runs longer than 63 must be split), fine detail below.
std::string TestImagePpm() {
  std::string ppm = "P6\n320 200\n255\n";
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      int id = y < 100 ? (x / 80) * 4 + y / 25 : (x * 3 + y * 5) % 250;
      ppm.push_back(static_cast<char>(id));
      ppm.push_back(static_cast<char>(255 - id));
      ppm.push_back(static_cast<char>(id * 37 % 256));
    }
  }
  return ppm;
}

// The RGB samples of a binary PPM with maxval 255.
std::string PpmPixels(const std::string& ppm) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return "";
  std::string pixels(static_cast<size_t>(width) * height * 3, '\0');
  in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return pixels;
}

std::string Output(const std::vector<std::string>& argv, const std::string& input) {
  test::RunResult result = test::RunProgram(argv, input);
  EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.err;
  return result.out;
}

// Our decoder's picture as RGB through the file's palette.
std::string DecodedRgb(const std::string& pcx) {
  auto picture = std::make_unique<PcxPicture>();
  EXPECT_TRUE(DecodePcxFile(reinterpret_cast<const uint8_t*>(pcx.data()), pcx.size(), *picture));
  EXPECT_TRUE(picture->HasPalette);
  std::string rgb;
  for (uint32_t i = 0; i < ScreenBytes; ++i) {
    rgb.append(reinterpret_cast<const char*>(picture->Palette + picture->Pixels[i] * 3), 3);
  }
  return rgb;
}

TEST(PeerPcx, NetpbmAndImageMagickFilesDecodeAsTheirOwnDecodersRead) {
  const std::string ppm = TestImagePpm();
  struct Writer {
    const char* name;
    std::vector<std::string> argv;
  };
  for (const Writer& writer :
       {Writer{"ppmtopcx", {"/usr/bin/ppmtopcx", "-8bit"}},
        Writer{"ImageMagick", {kImageMagick, "ppm:-", "-type", "Palette", "pcx:-"}}}) {
    SCOPED_TRACE(writer.name);
    std::string pcx = Output(writer.argv, ppm);
    ASSERT_GT(pcx.size(), 128u + 769u);
    // Only a file of the kind the reader expects proves anything.
    ASSERT_EQ(pcx[3], 8) << "bits per pixel";
    ASSERT_EQ(pcx[65], 1) << "planes";
    std::string ours = DecodedRgb(pcx);
    EXPECT_TRUE(ours == PpmPixels(Output({"/usr/bin/pcxtoppm"}, pcx))) << "differs from pcxtoppm";
    EXPECT_TRUE(ours == PpmPixels(Output({kImageMagick, "pcx:-", "ppm:-"}, pcx)))
        << "differs from ImageMagick";
    EXPECT_TRUE(ours == PpmPixels(ppm)) << "differs from the image drawn";
  }
}

}  // namespace
