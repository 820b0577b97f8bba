// The classes of the character codes, which the appearance colours by.
#pragma once

#include <cstdint>

enum class CharClass : uint8_t {
  None,  // code 0 only
  Lowercase,
  Capitals,
  Punctuation,
  Digits,
  Greek,
  Frames,
  Others,
};

CharClass ClassOfCode(uint8_t code);
// Shades (176-178) and blocks (219-223): Others, coloured like Digits.
bool IsShadeBlock(uint8_t code);
