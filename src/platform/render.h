// Renders a display as a VGA shows it, into RGB pixels: text with the VGA
// font (8 or 9 pixels wide cells, 16 high), mode 13h with the DAC palette.
// Shared by the headless `shot` and the window frontend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend.h"

namespace platform {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3
};

// The one 6-bit to 8-bit DAC conversion.
constexpr uint8_t Dac6To8(uint8_t c) { return static_cast<uint8_t>((c * 255 + 31) / 63); }
// The 16 standard text colours as 8-bit RGB.
void TextColourRgb(uint8_t colour, uint8_t rgb[3]);
// 16 bytes, one per scan line, bit 7 = leftmost pixel.
const uint8_t* VgaGlyph(uint8_t code);

// Text: 80 x 25 cells of cell_width (8 or 9) x 16. Blink phase from
// display.frame; pointer as an inverted cell when visible.
RgbImage RenderText(const DisplayState& display, int cell_width);
// Mode 13h: 320 x 200.
RgbImage RenderGraphics(const DisplayState& display);
RgbImage RenderDisplay(const DisplayState& display, int cell_width);

bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace platform
