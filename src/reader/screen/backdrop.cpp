/*
 * Fills rows 2 to 25 of the text screen, leaving row 1 to the title bar, with a running caption or
 * a uniform shade, as BackdropKind selects. Any other value of BackdropKind leaves the screen as
 * it is.
 */
#include <string_view>

#include "common/appearance.h"
#include "screen/frame.h"
#include "screen/pointer_guard.h"
#include "screen/text_screen.h"

namespace {

constexpr std::string_view kCaption = "Kvarn Ultra X.";
// The repeating unit of the caption backdrop.
constexpr std::string_view kCaptionText = "Kvarn Ultra X.   ";
constexpr uint8_t kLightShade = 176;

bool InCaption(char ch) {
  return kCaption.find(ch) != std::string_view::npos;
}

// The order of the tests matters little for kCaptionText, where each character meets one of the
// first four; BarAttr is the fallback for characters outside it.
uint8_t CaptionCharAttr(char ch) {
  bool capital = ch >= 'A' && ch <= 'Z';
  if (capital && (InCaption(ch) || ch == 'A' || ch == 'I' || ch == 'M' || ch == 'V'))
    return AttrTable[CaptionCapitalAttr];
  if (ch >= 'a' && ch <= 'z' && InCaption(ch)) return AttrTable[CaptionLowerAttr];
  if (ch == '.') return AttrTable[CaptionDotAttr];
  if (ch == ' ') return AttrTable[BackdropSpaceAttr];
  return AttrTable[BarAttr];
}

// The text runs on from row to row without restarting, so each row starts
// 80 mod 17 characters further along than the one above.
void DrawCaptionBackdrop() {
  // Row 2 starts at 0 with "K"; after 80 characters next is 80 mod 17 = 12, so row 3 opens with
  // "X.".
  size_t next = 0;
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      char ch = kCaptionText[next];
      next = (next + 1) % kCaptionText.size();
      PutChar(row, column, static_cast<uint8_t>(ch));
      PutAttr(row, column, CaptionCharAttr(ch));
    }
  }
}

void DrawPatternBackdrop() {
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      PutChar(row, column, kLightShade);
      PutAttr(row, column, AttrTable[PatternAttr]);
    }
  }
}

}  // namespace

void DrawBackdrop() {
  PointerHidden hidden;
  if (BackdropKind == kCaptionBackdrop) {
    DrawCaptionBackdrop();
  } else if (BackdropKind == kPatternBackdrop) {
    DrawPatternBackdrop();
  }
}
