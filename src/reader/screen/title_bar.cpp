#include "common/appearance.h"
#include "screen/frame.h"
#include "screen/pointer_guard.h"
#include "screen/text_screen.h"

namespace {

constexpr std::string_view kCentredBar =
    "                                 Kvarn Ultra X.                                 ";
constexpr std::string_view kLeftBar =
    " Kvarn Ultra X.                                                                 ";
static_assert(kCentredBar.size() == 80 && kLeftBar.size() == 80);

// Attributes first, then the characters, as the bar has always been drawn.
void WriteBar(std::string_view text) {
  ScratchLine.Assign(text);
  for (int column = 1; column <= 80; ++column) PutAttr(1, column, AttrTable[BarAttr]);
  for (int column = 1; column <= 80; ++column) PutChar(1, column, ScratchLine.Chars[column - 1]);
}

}  // namespace

void DrawTitleBar() {
  PointerHidden hidden;
  WriteBar(kCentredBar);
}

// The title ends in column 79; column 80 keeps the bar's blank.
void DrawTitleBarWithTitle(const CountedString<60>& title) {
  PointerHidden hidden;
  CountedString<60> copy = title;
  WriteBar(kLeftBar);
  int start = 80 - copy.Length;
  for (int column = start; column <= 79; ++column) {
    PutAttr(1, column, AttrTable[BarAttr]);
    PutChar(1, column, copy.Chars[column - start]);
  }
}
