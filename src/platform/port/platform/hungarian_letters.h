// The four Hungarian letters of the reader's code page: code page 437 with
// these in place of i-grave, A-ring, o-circumflex and u-circumflex. The one
// table of them: the code page reads it, and so does the build of the VGA
// font, which takes their glyphs from a Latin-2 console font.
#pragma once

#include <cstdint>

namespace platform {

struct HungarianLetter {
  uint8_t code;
  char32_t unicode;
};

inline constexpr HungarianLetter kHungarianLetters[] = {
    {0x8D, U'\u00CD'},  // Í
    {0x8F, U'\u00C1'},  // Á
    {0x93, U'\u0151'},  // ő
    {0x96, U'\u0171'},  // ű
};

}  // namespace platform
