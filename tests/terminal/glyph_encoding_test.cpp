// The screen in a terminal whose locale uses an 8-bit character set.
#include "terminal/glyph_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/cell_painter.h"
#include "terminal/key_decoder.h"

namespace platform::terminal {
namespace {

std::string Shown(const GlyphEncoding& encoding, uint8_t code) {
  GlyphEncoding::Cell cell = encoding.CellOf(code);
  return (cell.line_drawing ? "dec:" : "") + std::string(1, cell.byte);
}

TEST(GlyphEncoding, LatinTwoShowsTheLettersAndDrawsTheBoxes) {
  GlyphEncoding latin2 = GlyphEncoding::ForCharset("ISO-8859-2");
  ASSERT_FALSE(latin2.utf8());
  struct Case {
    uint8_t code;
    std::string shown;
  };
  const Case cases[] = {
      {'A', "A"},      {0x93, "\xF5"},   // o with double acute
      {0x96, "\xFB"},  {0x8D, "\xCD"},   // u with double acute, I acute
      {0x8F, "\xC1"},  {0x81, "\xFC"},   // A acute, u umlaut
      {0xC9, "dec:l"}, {0xCD, "dec:q"},  // the double box's corner and line
      {0xBA, "dec:x"}, {0xC4, "dec:q"},  // and the single one's
      {0xB1, "dec:a"}, {0xDB, "#"},      // a shade, a full block
      {0x18, "^"},     {0x85, "a"},      // an arrow; a grave a, which Latin-2 lacks
      {0x00, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(latin2, c.code), c.shown) << int(c.code);
  // Typed letters come as the set's bytes.
  EXPECT_EQ(latin2.typed()[0xF5 - 0x80], U'ő');
  EXPECT_EQ(latin2.Text("80\xC3\x97"
                        "23 \xE2\x82\xAC"),
            "80\xD7"
            "23 ?");
  // A DOS code page is an 8-bit set too; UTF-8, ASCII (the C locale) and
  // multi-byte sets stay UTF-8.
  EXPECT_EQ(Shown(GlyphEncoding::ForCharset("CP852"), 0x93), "\x8B");
  for (const char* set : {"UTF-8", "ANSI_X3.4-1968", "EUC-JP", "no-such-set"}) {
    EXPECT_TRUE(GlyphEncoding::ForCharset(set).utf8()) << set;
  }
}

TEST(GlyphEncoding, PainterSwitchesTheLineDrawingSetOnlyWhenItMust) {
  PainterCaps caps;
  caps.encoding = GlyphEncoding::ForCharset("ISO-8859-2");
  CellPainter painter(caps);
  CellGrid grid{};
  for (PaintCell& cell : grid) cell.code = ' ';
  const uint8_t row[] = {0xC9, 0xCD, 0xBB, 'x', 0x93, 0xBA};
  for (size_t i = 0; i < sizeof row; ++i) grid[i].code = row[i];
  std::string out;
  painter.Paint(grid, out);
  EXPECT_NE(out.find("\x1b(0lqk\x1b(Bx\xF5\x1b(0x\x1b(B "), std::string::npos) << out.substr(0, 60);
  EXPECT_EQ(out.find("\xE2"), std::string::npos) << "no UTF-8";

  KeyDecoder decoder;
  decoder.SetEightBitCharacters(caps.encoding.typed());
  decoder.Feed("\xF5\xA4", 0);  // o with double acute; the currency sign the code page lacks
  TermInput input;
  ASSERT_TRUE(decoder.Next(input, 0));
  EXPECT_EQ(input.ascii, 0x93);
  EXPECT_FALSE(decoder.Next(input, 0));
}

}  // namespace
}  // namespace platform::terminal
