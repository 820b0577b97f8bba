// Renders a display as a VGA shows it, into RGB pixels: text with the VGA
// font (8 or 9 pixels wide cells, 16 high), mode 13h with the DAC palette.
// Shared by the headless `shot` and the window frontend, so both show the
// same pixels for the same display.
//
// Text mode, cell by cell (80 x 25 cells of cell_width x 16 pixels):
// - Colour adapter: foreground = attribute bits 0-3, background = bits 4-6,
//   bit 7 = blink (as a VGA with blinking enabled: no bright backgrounds).
//   Colours are the 16 standard text colours (TextColourRgb).
// - Monochrome adapter, as an MDA shows the attribute: background bits 4-6
//   = 7 with foreground bits 0-2 = 0 is inverse (black on grey; 70h, 78h,
//   F0h); otherwise foreground bits 0-2 = 0 is hidden (00h, 08h, 80h, 88h,
//   and all other such attributes); otherwise grey on black (colour 7), or
//   white (colour 15) when bit 3 is set, underlined on pixel row 15 when
//   bits 0-2 = 1 (01h, 09h). Bit 7 blinks.
// - Glyph pixels take the foreground, the others the background. In 9-wide
//   cells the ninth column repeats the eighth for codes C0h-DFh (the line
//   drawing characters join up) and is background otherwise.
// - Blink: the characters of blinking cells are shown while
//   BlinkPhaseOn(display.frame), and drawn as background otherwise.
// - Pointer: while pointer_visible, the cell under (pointer_x / 8,
//   pointer_y / 8) is drawn with its foreground and background colours
//   swapped.
// - Cursor: while cursor_visible, bit 5 of cursor_start is clear and
//   CursorPhaseOn(display.frame), pixel rows start..end of the cursor cell
//   (all cell_width columns) take the cell's foreground colour (after the
//   pointer swap). The shape is in the BIOS's 8-line convention when end
//   <= 7 and is then doubled for the 16-line cell (rows start*2 ..
//   end*2+1; the default 06h/07h covers rows 12-15); larger values are
//   rows as given (clipped to 15). start > end draws no cursor.
// Mode 13h: 320 x 200, each pixel the DAC colour of its index, 6-bit
// components scaled by Dac6To8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend.h"

namespace platform {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kGlyphHeight = 16;
constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3
};

// The one 6-bit to 8-bit DAC conversion.
constexpr uint8_t Dac6To8(uint8_t c) {
  return static_cast<uint8_t>((c * 255 + 31) / 63);
}
// The 16 standard text colours as 8-bit RGB.
void TextColourRgb(uint8_t colour, uint8_t rgb[3]);
// 16 bytes, one per scan line, bit 7 = leftmost pixel.
const uint8_t* VgaGlyph(uint8_t code);

// The 70 Hz frame counter drives both blinks, starting "on" at frame 0: the
// cursor toggles every 8 frames, blinking characters every 16.
constexpr bool CursorPhaseOn(uint64_t frame) {
  return (frame / 8) % 2 == 0;
}
constexpr bool BlinkPhaseOn(uint64_t frame) {
  return (frame / 16) % 2 == 0;
}

// Text: 80 x 25 cells of cell_width (8 or 9; anything else counts as 9) x 16.
RgbImage RenderText(const DisplayState& display, int cell_width);
// Mode 13h: 320 x 200.
RgbImage RenderGraphics(const DisplayState& display);
RgbImage RenderDisplay(const DisplayState& display, int cell_width);

// An 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace platform
