// How the code page's glyphs reach a terminal. In a UTF-8 locale (and in
// the C locale, whose ASCII is no choice anyone makes for a terminal today)
// as UTF-8; in a locale whose character set is an explicit 8-bit one
// (ISO-8859-2, CP852, KOI8-R, ...) as its bytes: what the set lacks takes
// the terminal's line-drawing set (the box lines, the shades) or else its
// nearest shape, one column wide as every cell must be.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::terminal {

class GlyphEncoding {
 public:
  // UTF-8.
  GlyphEncoding() = default;
  // The character set of the user's LC_CTYPE (LC_ALL, LC_CTYPE, LANG).
  static GlyphEncoding FromLocale();
  // A character set by its iconv name; UTF-8 for one that is not a
  // single-byte set iconv knows.
  static GlyphEncoding ForCharset(const std::string& charset);

  bool utf8() const { return utf8_; }
  const std::string& charset() const { return charset_; }

  struct Cell {
    char byte = '?';
    bool line_drawing = false;  // from the DEC line-drawing set (ESC ( 0)
  };
  // An 8-bit set only: the byte that shows a code-page glyph.
  Cell CellOf(uint8_t code) const { return cells_[code]; }
  // UTF-8 text (a notice, a title) in the set: in UTF-8 as it is, else each
  // character as its byte or its nearest shape.
  std::string Text(std::string_view utf8) const;
  // An 8-bit set only: the characters that the bytes from 80h up a terminal
  // sends stand for (typed letters); 0 for none.
  const std::array<char32_t, 128>& typed() const { return typed_; }

 private:
  bool utf8_ = true;
  std::string charset_ = "UTF-8";
  std::array<Cell, 256> cells_{};
  std::array<char32_t, 128> typed_{};
};

// The line-drawing escape sequences (G0 to DEC Special Graphics and back).
constexpr const char* kLineDrawingOn = "\x1b(0";
constexpr const char* kLineDrawingOff = "\x1b(B";

}  // namespace platform::terminal
