// How one text cell looks, decided here for every frontend, so that the
// window, `shot`, the terminal and the browser can never disagree: the glyph,
// the colours in front and behind, blink, underline, the cursor's pixel rows
// and the mouse pointer.
//
// - Colour adapter: foreground = attribute bits 0-3, background = bits 4-6,
//   bit 7 = blink (as a VGA with blinking enabled: no bright backgrounds).
// - Monochrome adapter, as an MDA shows the attribute: background bits 4-6
//   = 7 with foreground bits 0-2 = 0 is inverse (black on grey; 70h, 78h,
//   F0h); otherwise foreground bits 0-2 = 0 is hidden (00h, 08h, 80h, 88h,
//   and all other such attributes: no glyph, no blink); otherwise grey on
//   black (colour 7), or white (colour 15) when bit 3 is set, underlined
//   when bits 0-2 = 1 (01h, 09h). Bit 7 blinks.
// - Pointer: the mouse driver's text pointer keeps the character and changes
//   the attribute with its screen mask 77h and cursor mask 77h, so the
//   colours are inverted and blink and bright go; the adapter then shows
//   that attribute by the rules above.
// - Cursor: while cursor_visible and bit 5 of cursor_start is clear, on the
//   cursor's cell: pixel rows cursor_start .. cursor_end, the scan lines of
//   the VGA's cursor registers (the platform has already turned the BIOS's
//   CGA values into them: 06h/07h is rows 13-14), the end clipped to row
//   15. As on a VGA, a start above the end, or below the cell, shows none.
// A frontend that blinks by itself (a terminal) takes `blink` and the cursor
// cell as they are; one that draws pixels asks BlinkPhaseOn/CursorPhaseOn.
#pragma once

#include <cstdint>

#include "platform/frontend.h"

namespace platform {

constexpr int kGlyphHeight = 16;  // pixel rows of a text cell

struct CellLook {
  uint8_t glyph = ' ';     // the code-page code to draw
  uint8_t foreground = 7;  // text colour 0-15
  uint8_t background = 0;  // text colour 0-7
  bool blink = false;      // the glyph shows only in the blink's "on" phase
  bool hidden = false;     // no glyph at all (monochrome black on black)
  bool underline = false;  // the bottom pixel row in the foreground
  bool pointer = false;    // the mouse pointer is on this cell (already applied)
  int cursor_first = 1;    // pixel rows of the cursor on this cell;
  int cursor_last = 0;     // first > last: none
  bool HasCursor() const { return cursor_first <= cursor_last; }
};

// Where the display's cursor is (0-based) and which pixel rows it covers.
struct CursorLook {
  bool shown = false;
  int row = 0, column = 0;
  int first = 1, last = 0;
};

// The 70 Hz frame counter drives both blinks, starting "on" at frame 0: the
// cursor toggles every 8 frames, blinking characters every 16.
constexpr bool CursorPhaseOn(uint64_t frame) {
  return (frame / 8) % 2 == 0;
}
constexpr bool BlinkPhaseOn(uint64_t frame) {
  return (frame / 16) % 2 == 0;
}

// The attribute the text pointer leaves on the cell under it.
constexpr uint8_t PointerAttribute(uint8_t attribute) {
  return static_cast<uint8_t>((attribute & 0x77) ^ 0x77);
}

// A code and attribute as the adapter shows them: no pointer, no cursor.
CellLook AttributeLook(uint8_t code, uint8_t attribute, bool monochrome);
CursorLook CursorOf(const DisplayState& display);
// The cell at (row, column), 0-based, of a text display.
CellLook LookOfCell(const DisplayState& display, int row, int column);
// Whether a cell's glyph is drawn at this frame.
constexpr bool GlyphShown(const CellLook& look, uint64_t frame) {
  return !look.hidden && (!look.blink || BlinkPhaseOn(frame));
}

}  // namespace platform
