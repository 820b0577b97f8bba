// Small picture files for tests: a header, hand-made pixel data, a palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// A 128-byte header in which only bytes per line is meaningful; every other
// byte is EEh, since the reader takes nothing else from it.
inline std::string PcxHeader(uint16_t line_length) {
  std::string header(128, '\xEE');
  header[66] = static_cast<char>(line_length & 0xFF);
  header[67] = static_cast<char>(line_length >> 8);
  return header;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Rows of palette indices, run-length coded as a careful writer would:
// runs of up to 63 within a row, a single C0h or above as a run of one.
inline std::string EncodeRows(const std::vector<uint8_t>& pixels, int width) {
  std::string out;
  for (size_t row = 0; row * width < pixels.size(); ++row) {
    const uint8_t* p = &pixels[row * width];
    for (int x = 0; x < width;) {
      int run = 1;
      while (x + run < width && run < 63 && p[x + run] == p[x]) ++run;
      if (run > 1 || p[x] >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
      out.push_back(static_cast<char>(p[x]));
      x += run;
    }
  }
  return out;
}

// The marker and 256 entries; entry i is (r(i), g(i), b(i)).
template <typename Colour>
std::string PaletteBlock(Colour colour) {
  std::string out(1, '\x0C');
  for (int i = 0; i < 256; ++i) {
    uint8_t rgb[3];
    colour(i, rgb);
    out.append(reinterpret_cast<const char*>(rgb), 3);
  }
  return out;
}

// A 320x200 picture of index (x / 8 + y + shift) % 256 with palette
// (i, 255 - i, i / 2); pictures of different shifts tell themselves apart.
inline std::vector<uint8_t> DiagonalPixels(int shift = 0) {
  std::vector<uint8_t> pixels(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      pixels[y * 320 + x] = static_cast<uint8_t>((x / 8 + y + shift) % 256);
  return pixels;
}

inline void DiagonalColour(int i, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(i);
  rgb[1] = static_cast<uint8_t>(255 - i);
  rgb[2] = static_cast<uint8_t>(i / 2);
}

inline std::string DiagonalPicture(int shift = 0) {
  return PcxHeader(320) + EncodeRows(DiagonalPixels(shift), 320) + PaletteBlock(DiagonalColour);
}

// The DAC that the faded-in picture leaves: each component div 4.
inline std::string DiagonalDac(bool grey = false) {
  std::string dac;
  for (int i = 0; i < 256; ++i) {
    uint8_t rgb[3];
    DiagonalColour(i, rgb);
    if (grey) rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>((rgb[0] + rgb[1] + rgb[2] + 1) / 3);
    for (uint8_t c : rgb) dac.push_back(static_cast<char>(c / 4));
  }
  return dac;
}

}  // namespace test
