#include "platform/codepage.h"

#include <array>

#include "platform/hungarian_letters.h"

namespace platform {
namespace {

// Code page 437 as a VGA draws it. Code 0 is a blank cell, so it shows as a
// space.
// clang-format off
constexpr std::array<char32_t, 256> kCodePage437 = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 00h
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 10h
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 20h
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 30h
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 40h
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 50h
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 60h
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 70h
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 80h
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 90h
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // A0h
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // B0h
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // C0h
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // D0h
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // E0h
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // F0h
};
// clang-format on

// The reader's code page: that, with the Hungarian letters in their places.
constexpr std::array<char32_t, 256> ReadersCodePage() {
  std::array<char32_t, 256> glyphs = kCodePage437;
  for (const HungarianLetter& letter : kHungarianLetters) glyphs[letter.code] = letter.unicode;
  return glyphs;
}
constexpr std::array<char32_t, 256> kGlyphs = ReadersCodePage();

}  // namespace

char32_t CodePageGlyph(uint8_t code) {
  return kGlyphs[code];
}

std::optional<uint8_t> CodePageFromUnicode(char32_t ch) {
  if (ch < 0x20) return std::nullopt;
  if (ch < 0x7F) return static_cast<uint8_t>(ch);  // ASCII maps to itself
  // Code 0 shares the blank with 20h and is never the answer.
  for (int code = 1; code < 256; ++code) {
    if (kGlyphs[code] == ch) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

std::string CodePageToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(out, CodePageGlyph(static_cast<uint8_t>(byte)));
  return out;
}

std::string PrinterBytesToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    auto code = static_cast<uint8_t>(byte);
    if (code >= 8 && code <= 13) {
      text.push_back(byte);
    } else {
      AppendUtf8(text, code == 0 ? U' ' : CodePageGlyph(code));
    }
  }
  return text;
}

bool Utf8ToCodePage(std::string_view utf8, std::string& bytes, char32_t* bad_char,
                    size_t* bad_index) {
  bytes.clear();
  size_t index = 0;
  for (size_t pos = 0; pos < utf8.size(); ++index) {
    char32_t ch = NextUtf8(utf8, pos);
    std::optional<uint8_t> code = CodePageFromUnicode(ch);
    if (!code) {
      if (bad_char) *bad_char = ch;
      if (bad_index) *bad_index = index;
      return false;
    }
    bytes.push_back(static_cast<char>(*code));
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

char32_t NextUtf8(std::string_view text, size_t& pos) {
  constexpr char32_t kBad = 0xFFFD;
  uint8_t lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t ch = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, min = 0x10000;
  } else {
    return kBad;  // a stray continuation byte or an invalid lead
  }
  for (int i = 0; i < extra; ++i) {
    // A truncated sequence consumes only the bytes that belong to it, so the
    // next character starts where it should.
    if (pos >= text.size() || (static_cast<uint8_t>(text[pos]) & 0xC0) != 0x80) return kBad;
    ch = (ch << 6) | (static_cast<uint8_t>(text[pos++]) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return kBad;
  return ch;
}

}  // namespace platform
