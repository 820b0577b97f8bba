// BIOS video services (interrupt 10h) that the reader uses.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kGraphicsMode = 0x13;

// Service 00h. Mode 3 clears the colour text memory and sets the default
// cursor shape (06h, 07h); mode 13h clears the VGA memory and loads the
// default palette. Other modes are ignored.
void SetVideoMode(uint8_t mode);
uint8_t VideoMode();

// Service 03h (page 0): CH = start scan line, CL = end scan line.
struct CursorShape {
  uint8_t start = 6;  // bit 5 set = cursor hidden
  uint8_t end = 7;
};
// Service 03h answers with the values the last 01h call gave (or the mode
// set's 06h/07h), as a VGA BIOS keeps them: in the CGA's 8-line terms.
CursorShape ReadCursorShape();
// Service 01h.
void SetCursorShape(uint8_t start, uint8_t end);

// The scan lines of the 16-line cell that the VGA's cursor registers get
// for a 01h call, through the BIOS's emulation of CGA cursor values. A
// start above the end stays so (the VGA then shows no cursor), and the
// hide bit (bit 5 of the start) is kept. For start <= end with both 0-7:
// - end <= 3: a cursor in the cell's top half, lines as given;
// - end - start <= 2: an underline, moved down so that it ends on line 14
//   and keeps its height (06h/07h becomes 13-14, the VGA's own default);
// - start <= 2: a block from the start to line 15;
// - otherwise the lower half, lines 8-15.
// Values above 7 are lines of the 16-line cell already, and stay.
CursorShape EmulatedCursor(CursorShape requested);
// EmulatedCursor of what 03h answers: the lines the display shows.
CursorShape DisplayedCursor();

}  // namespace platform
