/*
 * Takes a fresh snapshot of the display on each call and compares it with the one the caller
 * keeps, replacing that only when something differs.
 */
#include "web_screen_text.h"

#include <algorithm>
#include <string_view>

#include "platform/codepage.h"

namespace platform::web {

bool TakeScreenText(const DisplayState& display, ScreenText& last) {
  ScreenText now;
  now.graphics = display.graphics;
  now.pointer = display.pointer_visible;
  // In graphics mode, or without cells, text, attributes and cursor keep their defaults, so a
  // changing picture alone reports nothing new.
  if (!display.graphics && display.text_cells) {
    for (int row = 0; row < kTextRows; ++row) {
      std::string codes;
      for (int column = 0; column < kTextColumns; ++column) {
        size_t at = static_cast<size_t>(row * kTextColumns + column);
        // A cell is two bytes, character then attribute: row 2, column 5 is cell 165, bytes 330
        // and 331.
        codes += static_cast<char>(display.text_cells[at * 2]);
        now.attributes[at] = display.text_cells[at * 2 + 1];
      }
      now.lines += CodePageToUtf8(codes);
      now.lines += '\n';
    }
    bool hidden = !display.cursor_visible || (display.cursor_start & 0x20) != 0;
    // A hidden cursor stays at 0, so moving it is no change.
    if (!hidden) {
      now.cursor_row = display.cursor_row;
      now.cursor_column = display.cursor_column;
    }
  }
  bool same = now.graphics == last.graphics && now.lines == last.lines &&
              std::equal(std::begin(now.attributes), std::end(now.attributes),
                         std::begin(last.attributes)) &&
              now.cursor_row == last.cursor_row && now.cursor_column == last.cursor_column &&
              now.pointer == last.pointer;
  if (same) return false;
  last = now;
  return true;
}

}  // namespace platform::web
