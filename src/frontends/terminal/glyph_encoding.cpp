/*
 * Builds a table with one terminal byte for each of the 256 code-page glyphs when the locale's
 * character set is single-byte, and falls back to UTF-8 otherwise. FromLocale() finds the set's
 * name; ForCharset() probes the set through iconv in both directions, from it to fill typed_ and
 * to it to fill cells_. Text() falls back on cells_ for characters iconv cannot convert. utf8_
 * stays true until the probe has passed, so each early return there means UTF-8.
 */
#include "glyph_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <span>

#include "platform/codepage.h"

namespace platform::terminal {
namespace {

// The glyphs a terminal draws from its DEC line-drawing set: the double
// lines as the single ones (the shape holds, the box stays whole), every
// shade as the checkerboard.
struct LineDrawing {
  char32_t glyph;
  char dec;
};
constexpr LineDrawing kLineDrawing[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'},
    {U'╓', 'l'}, {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'└', 'm'}, {U'╚', 'm'},
    {U'╘', 'm'}, {U'╙', 'm'}, {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'├', 't'},
    {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'}, {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'},
    {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'},
    {U'╨', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'░', 'a'}, {U'▒', 'a'},
    {U'▓', 'a'}, {U'◆', '`'}, {U'π', '{'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'·', '~'}, {U'∙', '~'},
    {U'°', 'f'}, {U'±', 'g'},
};

// The nearest ASCII shape of the glyphs neither the set nor the line
// drawing has.
struct Shape {
  char32_t glyph;
  char ascii;
};
constexpr Shape kShapes[] = {
    {U'█', '#'}, {U'▄', '_'}, {U'▀', '"'}, {U'▌', '['}, {U'▐', ']'}, {U'■', '#'}, {U'↑', '^'},
    {U'↓', 'v'}, {U'→', '>'}, {U'←', '<'}, {U'▲', '^'}, {U'▼', 'v'}, {U'►', '>'}, {U'◄', '<'},
    {U'↕', '|'}, {U'↨', '|'}, {U'↔', '-'}, {U'•', '*'}, {U'○', 'o'}, {U'◘', '#'}, {U'◙', '#'},
    {U'☺', ':'}, {U'☻', ':'}, {U'♥', '*'}, {U'♦', '*'}, {U'♣', '*'}, {U'♠', '*'}, {U'≡', '='},
    {U'≈', '~'}, {U'÷', '/'}, {U'√', 'v'}, {U'∞', '8'}, {U'⌂', '^'}, {U'×', 'x'},
};

// The letters of the code page without their accents (and the Greek ones
// as the Latin letter nearest in shape), for a set that lacks them.
constexpr Shape kBareLetters[] = {
    {U'Ç', 'C'}, {U'ü', 'u'}, {U'é', 'e'}, {U'â', 'a'}, {U'ä', 'a'}, {U'à', 'a'}, {U'å', 'a'},
    {U'ç', 'c'}, {U'ê', 'e'}, {U'ë', 'e'}, {U'è', 'e'}, {U'ï', 'i'}, {U'î', 'i'}, {U'ì', 'i'},
    {U'Í', 'I'}, {U'Ä', 'A'}, {U'Á', 'A'}, {U'É', 'E'}, {U'æ', 'e'}, {U'Æ', 'E'}, {U'ő', 'o'},
    {U'ö', 'o'}, {U'ò', 'o'}, {U'ű', 'u'}, {U'ù', 'u'}, {U'ÿ', 'y'}, {U'Ö', 'O'}, {U'Ü', 'U'},
    {U'¢', 'c'}, {U'£', 'L'}, {U'¥', 'Y'}, {U'₧', 'P'}, {U'ƒ', 'f'}, {U'á', 'a'}, {U'í', 'i'},
    {U'ó', 'o'}, {U'ú', 'u'}, {U'ñ', 'n'}, {U'Ñ', 'N'}, {U'ª', 'a'}, {U'º', 'o'}, {U'¿', '?'},
    {U'¡', '!'}, {U'«', '<'}, {U'»', '>'}, {U'α', 'a'}, {U'ß', 'B'}, {U'Γ', 'G'}, {U'π', 'n'},
    {U'Σ', 'E'}, {U'σ', 'o'}, {U'µ', 'u'}, {U'τ', 't'}, {U'Φ', 'O'}, {U'Θ', 'O'}, {U'Ω', 'O'},
    {U'δ', 'd'}, {U'φ', 'o'}, {U'ε', 'e'}, {U'ⁿ', 'n'}, {U'²', '2'}, {U'½', '/'}, {U'¼', '/'},
    {U'¬', '-'}, {U'⌐', '-'}, {U'¶', 'P'}, {U'§', 'S'}, {U'‼', '!'}, {U'♪', 'd'}, {U'♫', 'd'},
};

// Owns one iconv descriptor for its scope. Check ok() before Convert(), since a failed iconv_open
// leaves the handle at -1.
struct Converter {
  iconv_t handle = reinterpret_cast<iconv_t>(-1);
  Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle != reinterpret_cast<iconv_t>(-1); }
  // The bytes of in, converted whole; "" when it cannot be.
  std::string Convert(std::string in) const {
    // Back to the initial shift state, as an earlier call may have failed halfway.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* in_at = in.data();
    size_t in_left = in.size();
    char* out_at = out;
    size_t out_left = sizeof out;
    // Output that does not fit in the 16 bytes fails too, so this serves single characters, not
    // whole texts.
    if (iconv(handle, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1)) return {};
    // Flushes what a stateful set still owes, such as a closing shift sequence; those bytes count
    // in the size that callers compare with 1.
    if (iconv(handle, nullptr, nullptr, &out_at, &out_left) == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<size_t>(out_at - out));
  }
};

std::string Utf8Of(char32_t glyph) {
  std::string text;
  AppendUtf8(text, glyph);
  return text;
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, and a plain char from 80h up can be
  // one.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

GlyphEncoding GlyphEncoding::FromLocale() {
  // A separate locale object reads the environment without changing the process's global locale.
  locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return GlyphEncoding();
  // Copied before freelocale, which may invalidate the returned string.
  std::string charset = nl_langinfo_l(CODESET, user);
  freelocale(user);
  return ForCharset(charset);
}

GlyphEncoding GlyphEncoding::ForCharset(const std::string& charset) {
  GlyphEncoding encoding;
  std::string name = Upper(charset);
  if (name.empty() || name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" ||
      name == "ASCII" || name == "US-ASCII") {
    return encoding;
  }
  Converter to_set(charset.c_str(), "UTF-8");
  Converter from_set("UTF-8", charset.c_str());
  if (!to_set.ok() || !from_set.ok()) return encoding;
  // A single-byte set: ASCII is itself, and every byte from 80h up is one
  // character or none, most of them one (in a multi-byte set they are
  // pieces).
  if (to_set.Convert("A") != "A") return encoding;
  constexpr int kLeastCharacters = 64;
  int characters = 0;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    // A byte the set leaves undefined gives an empty text, so ch is 0 and its typed_ entry stays
    // 0.
    std::string text = from_set.Convert(std::string(1, static_cast<char>(byte)));
    size_t at = 0;
    char32_t ch = text.empty() ? 0 : NextUtf8(text, at);
    if (!text.empty() && at != text.size()) return encoding;  // more than one character
    // C1 controls do not count: ISO-8859-2 maps 80h-9Fh to U+0080-U+009F, which leaves the 96
    // characters from A0h up.
    if (ch >= 0xA0 && ch != 0xFFFD) {
      encoding.typed_[byte - 0x80] = ch;
      ++characters;
    }
  }
  // Lone lead bytes of a multi-byte set do not convert, so few characters are counted: Shift_JIS
  // has 63 single-byte katakana (A1h-DFh), one too few.
  if (characters < kLeastCharacters) return GlyphEncoding();
  encoding.utf8_ = false;
  encoding.charset_ = charset;
  for (int code = 0; code < 256; ++code) {
    char32_t glyph = code == 0 ? U' ' : CodePageGlyph(static_cast<uint8_t>(code));
    Cell& cell = encoding.cells_[code];
    if (glyph >= 0x20 && glyph < 0x7F) {
      cell.byte = static_cast<char>(glyph);
      continue;
    }
    // The set's own byte comes first: CP852 has U'─' at C4h and needs no line drawing for it,
    // while ISO-8859-2 lacks it and goes on to the tables.
    std::string bytes = to_set.Convert(Utf8Of(glyph));
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80) {
      cell.byte = bytes[0];
      continue;
    }
    // The first match wins, so U'π' takes '{' from the line drawing and not 'n' from the bare
    // letters. A glyph in no table keeps the cell's default '?'.
    bool found = false;
    for (const LineDrawing& line : kLineDrawing) {
      if (line.glyph == glyph) {
        cell.byte = line.dec;
        cell.line_drawing = found = true;
        break;
      }
    }
    for (const auto& table :
         {std::span<const Shape>(kShapes), std::span<const Shape>(kBareLetters)}) {
      for (const Shape& shape : table) {
        if (!found && shape.glyph == glyph) {
          cell.byte = shape.ascii;
          found = true;
        }
      }
    }
  }
  return encoding;
}

std::string GlyphEncoding::Text(std::string_view utf8) const {
  if (utf8_) return std::string(utf8);
  Converter to_set(charset_.c_str(), "UTF-8");
  std::string out;
  size_t at = 0;
  while (at < utf8.size()) {
    char32_t ch = NextUtf8(utf8, at);
    // Control characters do not pass here, and the branches below add no byte under 20h either, so
    // a newline cannot come out as itself.
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
      continue;
    }
    std::string bytes = to_set.ok() ? to_set.Convert(Utf8Of(ch)) : "";
    if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80) {
      out += bytes;
    } else if (std::optional<uint8_t> code = CodePageFromUnicode(ch);
               code && !cells_[*code].line_drawing) {
      // Line-drawing cells are excluded because no escape sequence is written here: the 'q' of a
      // box line would show as a letter, so '?' stands in.
      out += cells_[*code].byte;
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace platform::terminal
