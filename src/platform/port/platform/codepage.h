// The reader's code page: code page 437 with I-acute, A-acute, o and u with
// double acute at 8Dh, 8Fh, 93h and 96h. Codes 1-31 and 127 are glyphs
// (smiley ... house); code 0 shows as a blank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t CodePageGlyph(uint8_t code);
// The code of a Unicode character, if the code page has it. U+0020 maps to
// 20h (not 0). Control characters (below U+0020) have no code here.
std::optional<uint8_t> CodePageFromUnicode(char32_t ch);

std::string CodePageToUtf8(std::string_view bytes);  // code 0 becomes a space
// Printer output as UTF-8 text: the control codes a printer acts on
// (backspace, tab, line feed, vertical tab, form feed, carriage return)
// stay what they are; every other byte becomes its glyph, code 0 a space.
// Byte by byte, so a stream converts the same in pieces of any size.
std::string PrinterBytesToUtf8(std::string_view bytes);
// Decodes UTF-8 into code-page bytes; false (with the offending character
// and its 0-based character index) when a character has no code or the
// UTF-8 is malformed (then bad_char is U+FFFD).
bool Utf8ToCodePage(std::string_view utf8, std::string& bytes, char32_t* bad_char = nullptr,
                    size_t* bad_index = nullptr);

void AppendUtf8(std::string& out, char32_t ch);
// Decodes one character at pos, advancing it; U+FFFD for malformed input.
char32_t NextUtf8(std::string_view text, size_t& pos);

}  // namespace platform
