/*
 * Sorts a character code into its class by searching a table of inclusive ranges, which lets the
 * editor recolour a whole class at once. A code that no range holds falls through to Others, so a
 * gap left in the table moves codes there without any error.
 */
#include "common/char_class.h"

namespace {

struct CodeRange {
  uint8_t first, last;
  CharClass cls;
};

// The classes divide codes 1 to 255 without overlap; code 0 has none.
constexpr CodeRange kClassRanges[] = {
    {97, 122, CharClass::Lowercase},    {129, 140, CharClass::Lowercase},
    {145, 145, CharClass::Lowercase},   {147, 148, CharClass::Lowercase},
    {150, 150, CharClass::Lowercase},   {160, 164, CharClass::Lowercase},
    {65, 90, CharClass::Capitals},      {128, 128, CharClass::Capitals},
    {141, 144, CharClass::Capitals},    {146, 146, CharClass::Capitals},
    {149, 149, CharClass::Capitals},    {151, 154, CharClass::Capitals},
    {165, 165, CharClass::Capitals},    {167, 167, CharClass::Capitals},
    {33, 47, CharClass::Punctuation},   {58, 64, CharClass::Punctuation},
    {91, 96, CharClass::Punctuation},   {123, 127, CharClass::Punctuation},
    {155, 159, CharClass::Punctuation}, {166, 166, CharClass::Punctuation},
    {168, 175, CharClass::Punctuation}, {48, 57, CharClass::Digits},
    {224, 240, CharClass::Greek},       {179, 218, CharClass::Frames},
};

}  // namespace

CharClass ClassOfCode(uint8_t code) {
  if (code == 0) return CharClass::None;
  // Code 130 misses 97-122 and then fits 129-140, so it is Lowercase. As no two ranges overlap,
  // their order does not affect the result.
  for (const CodeRange& range : kClassRanges) {
    if (code >= range.first && code <= range.last) return range.cls;
  }
  return CharClass::Others;  // 1-32, 176-178, 219-223, 241-255
}

bool IsShadeBlock(uint8_t code) {
  return (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
}
