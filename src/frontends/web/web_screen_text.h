// What the text screen says, for the page: its 25 lines as UTF-8 through
// the code page, the attributes beside them and where the cursor is. The
// page reads the screen from these for people who do not see the canvas
// (its text mirror) and for the on-screen choices of a question shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/frontend.h"

namespace platform::web {

struct ScreenText {
  bool graphics = false;
  std::string lines;  // 25 lines of 80 glyphs, each ended by '\n'; code 0 a space
  uint8_t attributes[kTextRows * kTextColumns] = {};
  int cursor_row = 0;  // 1-based; 0 when the cursor is hidden
  int cursor_column = 0;
  bool pointer = false;  // the mouse driver's pointer is drawn
};

// True when the screen says something else than `last` did; `last` is then
// the new one.
bool TakeScreenText(const DisplayState& display, ScreenText& last);

}  // namespace platform::web
