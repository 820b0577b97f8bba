#include "transliterate.h"

#include <string_view>

namespace tool {
namespace {

struct StandIn {
  char32_t ch;
  std::string_view text;
};

// Where the nearest is not the bare letter: the code page has Ö and Ü, the
// closest to Ő and Ű; ligatures and letters that have no single base.
constexpr StandIn kStandIns[] = {
    {U'Ő', "Ö"},      {U'Ű', "Ü"},   {U'„', "\""},     {U'”', "\""},     {U'“', "\""},
    {U'‟', "\""},     {U'‘', "'"},   {U'’', "'"},      {U'‚', "'"},      {U'‛', "'"},
    {U'–', "-"},      {U'—', "-"},   {U'‒', "-"},      {U'―', "-"},      {U'‐', "-"},
    {U'‑', "-"},      {U'…', "..."}, {U'‹', "<"},      {U'›', ">"},      {U'Œ', "OE"},
    {U'œ', "oe"},     {U'Ĳ', "IJ"},  {U'ĳ', "ij"},     {U'Þ', "Th"},     {U'þ', "th"},
    {U'Æ', "AE"},     {U'×', "x"},   {U'\u2009', " "}, {U'\u202F', " "}, {U'\u2002', " "},
    {U'\u2003', " "},
};

// The base letters of U+00C0 to U+017F, '?' where there is none.
constexpr std::string_view kLatinBases =
    "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y"   // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLl"  // U+0100
    "LlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";   // U+0141
static_assert(kLatinBases.size() == 0x180 - 0xC0);

}  // namespace

std::optional<std::string> Transliterate(char32_t ch) {
  for (const StandIn& stand_in : kStandIns) {
    if (stand_in.ch == ch) return std::string(stand_in.text);
  }
  if (ch >= 0xC0 && ch < 0x180) {
    char base = kLatinBases[ch - 0xC0];
    if (base != '?') return std::string(1, base);
  }
  return std::nullopt;
}

}  // namespace tool
