/*
 * Puts the whole appearance back to built-in values: the attribute table, the highlight mask, the
 * menu alignment and the backdrop. It changes only these shared settings, so the caller has to
 * redraw the screen to make them visible.
 */
#include <cstring>

#include "common/char_class.h"
#include "common/state.h"
#include "shell/settings.h"

namespace {

// The two schemes below are initialised by position, so a field added or moved here needs the same
// change in both lists.
struct Scheme {
  uint8_t punctuation, digits_and_shades, capitals, lowercase, frames, greek, others;
  uint8_t caption_capital, caption_lower, caption_dot, backdrop_space, bar, pattern;
  uint8_t highlight_mask;
};

constexpr Scheme kColourScheme = {3, 6, 10, 2, 14, 12, 13, 3, 11, 10, 11, 11, 9, 5};
// Monochrome: bright white for capitals and frames, light grey for the rest.
constexpr Scheme kMonoScheme = {7, 7, 15, 7, 15, 7, 7, 15, 7, 15, 7, 15, 7, 7};

uint8_t DefaultAttr(const Scheme& scheme, uint8_t code) {
  // Tested before the class, so shade blocks share the digits' attribute whatever class they
  // belong to.
  if (IsShadeBlock(code)) return scheme.digits_and_shades;
  switch (ClassOfCode(code)) {
    case CharClass::None:
      return 0;
    case CharClass::Lowercase:
      return scheme.lowercase;
    case CharClass::Capitals:
      return scheme.capitals;
    case CharClass::Punctuation:
      return scheme.punctuation;
    case CharClass::Digits:
      return scheme.digits_and_shades;
    case CharClass::Greek:
      return scheme.greek;
    case CharClass::Frames:
      return scheme.frames;
    case CharClass::Others:
      return scheme.others;
  }
  return 0;
}

}  // namespace

void ApplyDefaultScheme() {
  const Scheme& scheme = DisplayScheme == kColourDisplay ? kColourScheme : kMonoScheme;
  // Code 0 keeps this zero, as the loop starts at 1.
  std::memset(AttrTable, 0, sizeof AttrTable);
  for (int code = 1; code <= 255; ++code) {
    AttrTable[code] = DefaultAttr(scheme, static_cast<uint8_t>(code));
  }
  // Written after the loop, so these values stand even where such an index is also a character
  // code.
  AttrTable[CaptionCapitalAttr] = scheme.caption_capital;
  AttrTable[CaptionLowerAttr] = scheme.caption_lower;
  AttrTable[CaptionDotAttr] = scheme.caption_dot;
  AttrTable[BackdropSpaceAttr] = scheme.backdrop_space;
  AttrTable[BarAttr] = scheme.bar;
  AttrTable[PatternAttr] = scheme.pattern;
  HighlightMask = scheme.highlight_mask;
  MenuAlign = kMenuCentred;
  BackdropKind = kCaptionBackdrop;
}
