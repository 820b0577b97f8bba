/*
 * Checks the conversions between the one-byte code page and Unicode, glyph by glyph and for whole
 * strings. The string tests rest on the UTF-8 reader and writer, which are also tried alone on a
 * cut sequence and on each encoded length. Malformed input must come back as U+FFFD, never as a
 * wrong letter.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(CodePage, GlyphsOfChosenCodes) {
  struct Case {
    uint8_t code;
    const char* utf8;
  } cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},      {0x7F, "⌂"},
      {0x8D, "Í"}, {0x8F, "Á"}, {0x90, "É"}, {0x91, "æ"}, {0x93, "ő"},      {0x96, "ű"},
      {0xA0, "á"}, {0xC4, "─"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    // Built with a count, so that code 0 is a string of one zero byte and not an empty one.
    EXPECT_EQ(CodePageToUtf8(std::string(1, static_cast<char>(c.code))), c.utf8)
        << "code " << int(c.code);
  }
}

// Starts at 1 because code 0 shares its blank with 20h and would fail both checks.
TEST(CodePage, EveryCodeButZeroRoundTrips) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    char32_t glyph = CodePageGlyph(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << code << " used twice";
    EXPECT_EQ(CodePageFromUnicode(glyph), code);
  }
  EXPECT_EQ(CodePageFromUnicode(U' '), 0x20);  // the blank never maps back to 0
}

TEST(CodePage, HungarianTextBecomesItsBytes) {
  std::string bytes;
  ASSERT_TRUE(Utf8ToCodePage("Színbeállítás", bytes));
  EXPECT_EQ(bytes, "Sz\xA1nbe\xA0ll\xA1t\xA0s");
  ASSERT_TRUE(Utf8ToCodePage("ÍÁőű", bytes));
  EXPECT_EQ(bytes, "\x8D\x8F\x93\x96");
  EXPECT_EQ(CodePageToUtf8("\x8D\x8F\x93\x96"), "ÍÁőű");
}

TEST(CodePage, RefusesWhatItCannotEncode) {
  struct Case {
    std::string utf8;
    char32_t bad_char;
    size_t bad_index;
  } cases[] = {
      {"ab€", U'€', 2},             // not in the code page
      {"Ő", U'Ő', 0},               // capital double-acute letters are not there
      {"a\tb", U'\t', 1},           // control characters are not typed as glyphs
      {"x\xC3", 0xFFFD, 1},         // truncated sequence
      {"\xC0\xAF", 0xFFFD, 0},      // overlong '/'
      {"\xED\xA0\x80", 0xFFFD, 0},  // surrogate
      {"\x80", 0xFFFD, 0},          // stray continuation byte
  };
  for (const Case& c : cases) {
    std::string bytes;
    // 99 is no index in these short strings, so a call that leaves it unset is noticed.
    char32_t bad = 0;
    size_t index = 99;
    EXPECT_FALSE(Utf8ToCodePage(c.utf8, bytes, &bad, &index)) << c.utf8;
    EXPECT_EQ(bad, c.bad_char) << c.utf8;
    EXPECT_EQ(index, c.bad_index) << c.utf8;
  }
}

TEST(CodePage, DecoderResumesAfterATruncatedSequence) {
  // Two literals, because \x96A would be read as one hex escape.
  std::string text =
      "\xE2\x96"
      "A";  // a three-byte lead cut short, then 'A'
  size_t pos = 0;
  // Both bytes of the cut sequence give one U+FFFD, and pos stops at 2, before the 'A'.
  EXPECT_EQ(NextUtf8(text, pos), char32_t{0xFFFD});
  EXPECT_EQ(NextUtf8(text, pos), U'A');
  EXPECT_EQ(pos, text.size());
}

// The four characters take one, two, three and four bytes.
TEST(CodePage, EncoderWritesEveryLength) {
  std::string out;
  for (char32_t ch : {U'A', U'é', U'█', U'\U0001F600'}) AppendUtf8(out, ch);
  EXPECT_EQ(out, "Aé█\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace platform
