// Renders a display as a VGA shows it, into RGB pixels: text with the VGA
// font (8 or 9 pixels wide cells, 16 high), mode 13h with the DAC palette.
// Shared by the headless `shot`, the window and the page, so all show the
// same pixels for the same display.
//
// Text mode, cell by cell (80 x 25 cells of cell_width x 16 pixels), each
// as LookOfCell decides it:
// - Glyph pixels take the foreground, the others the background. In 9-wide
//   cells the ninth column repeats the eighth for codes C0h-DFh (the line
//   drawing characters join up) and is background otherwise. An underline
//   fills pixel row 15.
// - Blink: the glyph of a blinking cell is drawn while
//   BlinkPhaseOn(display.frame), and as background otherwise.
// - Cursor: while CursorPhaseOn(display.frame), its pixel rows (all
//   cell_width columns) take the cell's foreground colour.
// Mode 13h: 320 x 200, each pixel the DAC colour of its index, 6-bit
// components scaled by Dac6To8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/cell_look.h"
#include "platform/frontend.h"

namespace platform {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3
};
// A black image of that size.
RgbImage BlankImage(int width, int height);

// The one 6-bit to 8-bit DAC conversion.
constexpr uint8_t Dac6To8(uint8_t c) {
  return static_cast<uint8_t>((c * 255 + 31) / 63);
}
// The 16 standard text colours as 8-bit RGB.
void TextColourRgb(uint8_t colour, uint8_t rgb[3]);
// 16 bytes, one per scan line, bit 7 = leftmost pixel.
const uint8_t* VgaGlyph(uint8_t code);

// Text: 80 x 25 cells of cell_width (8 or 9; anything else counts as 9) x 16.
// TextWidth is its width, which the window and the page size their frames by.
constexpr int TextWidth(int cell_width) {
  return kTextColumns * (cell_width == 8 ? 8 : 9);
}
RgbImage RenderText(const DisplayState& display, int cell_width);
// Mode 13h: 320 x 200.
RgbImage RenderGraphics(const DisplayState& display);
RgbImage RenderDisplay(const DisplayState& display, int cell_width);

// The bytes of an 8-bit RGB PNG, for a caller that writes them itself.
bool EncodePng(const RgbImage& image, std::string& out);
// An 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace platform
