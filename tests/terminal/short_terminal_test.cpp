// The pieces of a terminal smaller than the screen: the title made of the
// title bar's row, the notice, and the replies to the pixel-size questions
// taken out of what the user types.
#include "terminal/short_terminal.h"

#include <gtest/gtest.h>

#include "terminal/pixel_query.h"

namespace platform::terminal {
namespace {

TEST(ShortTerminal, TitleIsTheRowsTextWithItsBlanksMadeOne) {
  uint8_t row[160] = {};
  EXPECT_EQ(TitleOfRow(row), "zara10");
  auto put = [&](int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) row[(column - 1 + i) * 2] = uint8_t(text[i]);
  };
  for (int column = 1; column <= 80; ++column) row[(column - 1) * 2] = ' ';
  put(3, "Kvarn");
  put(12, "Ultra\x93");  // the code page's o with double acute
  put(70, "X.");
  EXPECT_EQ(TitleOfRow(row), "Kvarn Ultra\xC5\x91 X.");
}

TEST(ShortTerminal, NoticeOfATinyTerminalKeepsItsFirstLines) {
  EXPECT_EQ(SmallTerminalNotice(20, 4),
            (std::vector<std::string>{"zara10 needs a", "terminal of at least",
                                      "80\xC3\x97"
                                      "23; this one is",
                                      "20\xC3\x97"
                                      "4. Press Esc to"}));
  // Inside tmux its status line is named.
  std::vector<std::string> in_tmux = SmallTerminalNotice(80, 22, true);
  ASSERT_EQ(in_tmux.size(), 3u);
  EXPECT_EQ(in_tmux[0],
            "zara10 needs a terminal of at least 80\xC3\x97"
            "23; this one is 80\xC3\x97"
            "22. tmux's status line");
  // A word longer than the line is cut.
  EXPECT_EQ(SmallTerminalNotice(4, 2), (std::vector<std::string>{"zara", "10"}));
}

// The colour and title replies as xterm, st (BEL) and rxvt-unicode (a lone
// Esc, an 8-bit ST) end them; the title comes without control characters.
TEST(PixelQuery, ColourAndTitleReplies) {
  struct Case {
    const char* name;
    std::string bytes;
    bool bright;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"xterm", "\x1b]4;9;rgb:ffff/0000/0000\x1b\\\x1b[?64;1c", true, ""},
      {"st", "\x1b]4;9;rgb:ffff/0000/0000\x07\x1b[?6c", true, ""},
      {"rxvt-unicode", "\x1b]4;9;rgb:ffff/0000/0000\x1b\x1b]l\x9c\x1b[?1;2c", true, ""},
      {"mlterm", "\x1b]lv\xC3\xA1r\t\x01x\x1b\\\x1b[?63c", false, "v\xC3\xA1rx"},
      {"an ST byte inside a letter", "\x1b]l\xC4\x9C\x9c\x1b[?1c", false, "\xC4\x9C"},
  };
  for (const Case& c : cases) {
    PixelReplies replies;
    std::string pending, typed;
    // Byte by byte: every reply may come split.
    for (char byte : c.bytes) TakePixelReplies(std::string(1, byte), pending, replies, typed);
    EXPECT_TRUE(replies.done) << c.name;
    EXPECT_EQ(replies.bright_colours, c.bright) << c.name;
    EXPECT_EQ(replies.title, c.title) << c.name;
    EXPECT_EQ(typed + pending, "") << c.name;
  }
}

TEST(PixelQuery, RepliesComeOutOfTheTypedKeysEvenWhenSplit) {
  PixelReplies replies;
  std::string pending, typed;
  TakePixelReplies("a\x1b[6;1", pending, replies, typed);
  EXPECT_EQ(typed, "a");
  TakePixelReplies("7;8tb\x1b[A\x1b[4;408;640t", pending, replies, typed);
  EXPECT_FALSE(replies.done);
  TakePixelReplies("\x1b[?62;22c\x1b", pending, replies, typed);
  EXPECT_TRUE(replies.done);
  EXPECT_EQ(typed, "ab\x1b[A");  // an arrow key is the user's
  EXPECT_EQ(pending, "\x1b");    // and so may be a lone Esc
  EXPECT_EQ(replies.cell_width, 8);
  EXPECT_EQ(replies.cell_height, 17);
  int width = 0, height = 0;
  ASSERT_TRUE(CellPixelsFromReplies(replies, 80, 24, width, height));
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 17);
  // The text area alone, divided by the cells.
  PixelReplies area;
  area.area_width = 640;
  area.area_height = 408;
  ASSERT_TRUE(CellPixelsFromReplies(area, 80, 24, width, height));
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 17);
  EXPECT_FALSE(CellPixelsFromReplies(PixelReplies{}, 80, 24, width, height));
}

}  // namespace
}  // namespace platform::terminal
