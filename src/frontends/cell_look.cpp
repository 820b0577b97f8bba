/*
 * Works out how one text cell looks: glyph, colours, blink, and any mouse pointer or cursor on it.
 * LookOfCell finds the cell's two bytes, swaps in the pointer's attribute where the pointer
 * stands, has AttributeLook apply the colour or monochrome rules, and adds the scan lines from
 * CursorOf. Nothing is kept between calls.
 */
#include "frontends/cell_look.h"

#include <algorithm>

namespace platform {
namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kGrey = 7;
constexpr uint8_t kWhite = 15;

void ColourRules(uint8_t attribute, CellLook& look) {
  // Bit 7 is blink rather than a bright background, so 9Eh gives foreground 14 on background 1,
  // blinking.
  look.foreground = attribute & 0x0F;
  look.background = (attribute >> 4) & 0x07;
  look.blink = (attribute & 0x80) != 0;
}

void MonoRules(uint8_t attribute, CellLook& look) {
  uint8_t foreground = attribute & 0x07;
  uint8_t background = (attribute >> 4) & 0x07;
  look.blink = (attribute & 0x80) != 0;
  // Reverse video needs background 7 with foreground 0; with other foregrounds the background bits
  // are dropped, so 17h looks like 07h.
  if (background == 7 && foreground == 0) {
    look.foreground = kBlack;
    look.background = kGrey;
  } else if (foreground == 0) {
    // Black on black whatever the other bits say.
    look.foreground = kBlack;
    look.background = kBlack;
    look.hidden = true;
    look.blink = false;
  } else {
    look.foreground = (attribute & 0x08) ? kWhite : kGrey;
    look.background = kBlack;
    look.underline = foreground == 1;
  }
}

// The pointer sits on whole cells, inside the screen.
bool PointerOn(const DisplayState& display, int row, int column) {
  if (!display.pointer_visible) return false;
  return row == std::min(display.pointer_y / 8, kTextRows - 1) &&
         column == std::min(display.pointer_x / 8, kTextColumns - 1);
}

}  // namespace

CellLook AttributeLook(uint8_t code, uint8_t attribute, bool monochrome) {
  CellLook look;
  look.glyph = code;
  if (monochrome) {
    MonoRules(attribute, look);
  } else {
    ColourRules(attribute, look);
  }
  return look;
}

CursorLook CursorOf(const DisplayState& display) {
  CursorLook cursor;
  int start = display.cursor_start & 0x1F;
  int end = display.cursor_end & 0x1F;
  // Bit 5 of the start value hides the cursor, and so does a start line below the end line.
  if (!display.cursor_visible || (display.cursor_start & 0x20) || start > end) return cursor;
  if (display.cursor_row < 1 || display.cursor_row > kTextRows || display.cursor_column < 1 ||
      display.cursor_column > kTextColumns) {
    return cursor;
  }
  cursor.shown = true;
  cursor.row = display.cursor_row - 1;
  cursor.column = display.cursor_column - 1;
  // A fresh CursorLook drops the shown flag set above.
  if (start >= kGlyphHeight) return CursorLook{};
  cursor.first = start;
  cursor.last = std::min(end, kGlyphHeight - 1);
  return cursor;
}

CellLook LookOfCell(const DisplayState& display, int row, int column) {
  // Cells are code then attribute: row 1, column 2 starts at byte (80 + 2) * 2 = 164.
  const uint8_t* cell = display.text_cells + (row * kTextColumns + column) * 2;
  bool pointer = PointerOn(display, row, column);
  CellLook look = AttributeLook(cell[0], pointer ? PointerAttribute(cell[1]) : cell[1],
                                display.monochrome_adapter);
  look.pointer = pointer;
  CursorLook cursor = CursorOf(display);
  if (cursor.shown && cursor.row == row && cursor.column == column) {
    look.cursor_first = cursor.first;
    look.cursor_last = cursor.last;
  }
  return look;
}

}  // namespace platform
