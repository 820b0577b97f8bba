#include "editor/apply.h"

#include "common/appearance.h"
#include "common/char_class.h"
#include "editor/editor_state.h"
#include "screen/frame.h"

namespace {

// The character class behind each class-menu item; items without one
// (single code, bars, highlight, back) hold None.
constexpr CharClass ItemClass[ClassItems + 1] = {
    CharClass::None,        CharClass::None,   CharClass::Lowercase, CharClass::Capitals,
    CharClass::Punctuation, CharClass::Digits, CharClass::Greek,     CharClass::Frames,
    CharClass::None,        CharClass::None,   CharClass::None,      CharClass::Others,
    CharClass::None,
};

}  // namespace

uint8_t ApplyPart(uint8_t attr, uint8_t part, uint8_t colour) {
  switch (part) {
    case PartBackground:
      // Only eight backgrounds exist; a larger colour would spill into the
      // blink bit.
      return static_cast<uint8_t>((attr & 0x80) | (attr & 0x0F) | ((colour & 0x07) << 4));
    case PartForeground:
      return static_cast<uint8_t>((attr & 0xF0) | (colour & 0x0F));
    case PartBlink:
      return static_cast<uint8_t>(attr ^ 0x80);
    default:
      return attr;
  }
}

bool CodeMatches(uint8_t chosen_class, uint8_t picked_code, int code) {
  if (code < 1 || code >= AttrTableSize) return false;
  if (chosen_class == ClassBar) return code == BarAttr;
  if (chosen_class == ClassPattern) return code == PatternAttr;
  if (code > 255) return false;
  if (chosen_class == ClassSingleCode) return code == picked_code;
  if (chosen_class > ClassItems || ItemClass[chosen_class] == CharClass::None) return false;
  return ClassOfCode(static_cast<uint8_t>(code)) == ItemClass[chosen_class];
}

void ApplyToTable(uint8_t chosen_class, uint8_t part, uint8_t colour, uint8_t picked_code) {
  for (int code = 1; code < AttrTableSize; ++code) {
    if (CodeMatches(chosen_class, picked_code, code)) {
      AttrTable[code] = ApplyPart(AttrTable[code], part, colour);
    }
  }
}

void ApplyChoice() {
  if (ChosenClass == ClassHighlight) {
    // The class bar stands on the "Menü" row: take it off with the old
    // mask and put it back with the new one.
    uint8_t row = ClassHighlight + ClassRowOffset;
    ToggleHighlight(MenuBarFirst, row, MenuBarLast);
    HighlightMask = static_cast<uint8_t>(ChosenColour() & 0x07);
    ToggleHighlight(MenuBarFirst, row, MenuBarLast);
    return;
  }
  ApplyToTable(ChosenClass, CurrentPart, ChosenColour(), PickedCode());
}
