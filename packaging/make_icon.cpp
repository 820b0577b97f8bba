// Build-time program: the desktop icon, drawn from a title picture of the
// sample issue as the reader shows it.
//
//   make_icon PICTURE.PCX LEFT TOP SIDE SIZE OUT.png
//
// takes the square of SIDE pixels at (LEFT, TOP) of the 320x200 picture and
// resamples it to SIZE x SIZE by area averaging: every source pixel counts
// by how much of it an icon pixel covers, so the picture's pixels stay
// crisp at whole multiples and blend evenly in between.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/render.h"
#include "picture/pcx_decoder.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_icon: %s\n", message.c_str());
  std::exit(1);
}

int Number(const char* text, int low, int high) {
  int value = 0;
  std::string_view view(text);
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size() || value < low || value > high) {
    Fail(std::string("'") + text + "' must be a number from " + std::to_string(low) + " to " +
         std::to_string(high));
  }
  return value;
}

// How much of source pixel `from` (0..side-1) icon pixel `to` covers, in
// icon pixels: the two intervals measured in units of 1/(side*size).
double Overlap(int from, int to, int side, int size) {
  long source_begin = long{from} * size, source_end = source_begin + size;
  long icon_begin = long{to} * side, icon_end = icon_begin + side;
  long overlap = std::min(source_end, icon_end) - std::max(source_begin, icon_begin);
  return overlap > 0 ? static_cast<double>(overlap) / side : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) Fail("usage: make_icon PICTURE.PCX LEFT TOP SIDE SIZE OUT.png");
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto picture = std::make_unique<PcxPicture>();
  if (!in || !DecodePcxFile(file.data(), file.size(), *picture) || !picture->HasPalette) {
    Fail(std::string("cannot read the picture ") + argv[1]);
  }
  int side = Number(argv[4], 1, ScreenRows);
  int left = Number(argv[2], 0, ScreenWidth - side);
  int top = Number(argv[3], 0, ScreenRows - side);
  int size = Number(argv[5], 1, 1024);

  platform::RgbImage icon{size, size, std::vector<uint8_t>(size_t(size) * size * 3)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {};
      for (int sy = 0; sy < side; ++sy) {
        double wy = Overlap(sy, y, side, size);
        if (wy == 0) continue;
        for (int sx = 0; sx < side; ++sx) {
          double weight = wy * Overlap(sx, x, side, size);
          if (weight == 0) continue;
          uint8_t index = picture->Pixels[(top + sy) * ScreenWidth + left + sx];
          for (int c = 0; c < 3; ++c) sum[c] += weight * picture->Palette[index * 3 + c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        icon.pixels[(size_t(y) * size + x) * 3 + c] = static_cast<uint8_t>(sum[c] + 0.5);
      }
    }
  }
  if (!platform::WritePng(argv[6], icon)) Fail(std::string("cannot write ") + argv[6]);
}
