// Bookmarks set in the viewer, kept in ZARA10.KJL, and reopened from a menu.
#include <gtest/gtest.h>

#include <string>

#include "e2e/viewer_fixture.h"

namespace {

using namespace viewer_test;

// Top menu, seventh entry "Lapszemle" leads to group 6, whose second entry
// (catalogue index 51) is DAT\NEWSAG2.DAT.
constexpr const char* kOpenKeeper = "Down Down Down Down Down Down Enter Down Enter\n";
constexpr uint8_t kKeeperIndex = 51;

std::string Slot(uint8_t entry, uint32_t top_line) {
  std::string slot(1, static_cast<char>(entry));
  for (int shift = 0; shift < 32; shift += 8) slot += static_cast<char>(top_line >> shift);
  return slot;
}

std::string Repeat(const std::string& token, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += token + " ";
  return keys;
}

TEST(ViewerBookmarks, SetInOneRunAndReopenedInTheNext) {
  Issue issue;
  issue.Article("NEWSAG2.DAT", NumberedLines(150));
  // Line 57: two pages and 16 lines; line 120: three more pages and 3 lines.
  issue.Run(std::string(kOpenKeeper) + "PgDn PgDn " + Repeat("Down", 16) + "Ctrl-F3\n" +
            "PgDn PgDn PgDn Down Down Down Ctrl-F4 screen s.txt\n" + "Esc Esc End Enter\n");
  EXPECT_EQ(issue.Screen("s.txt")[24], StatusLine(" 120", " 94"));
  std::string saved = issue.Read("ZARA10.KJL");
  ASSERT_EQ(saved.size(), 50u);
  EXPECT_EQ(saved.substr(10, 5), Slot(kKeeperIndex, 57));
  EXPECT_EQ(saved.substr(15, 5), Slot(kKeeperIndex, 120));
  EXPECT_EQ(saved.substr(15, 5), std::string("\x33\x78\x00\x00\x00", 5));
  EXPECT_EQ(saved.substr(0, 10), std::string(10, '\0'));

  // From the top menu, Alt-F3 opens the article at line 57; leaving it shows
  // the entry's own group with the entry highlighted.
  issue.Run("Alt-F3 screen open.txt Esc screen menu.txt attrs menu_attrs.txt");
  auto open = issue.Screen("open.txt");
  ASSERT_EQ(open.size(), 25u);
  EXPECT_EQ(open[0].substr(open[0].size() - 19), "Keeper 3. - Velund ");
  EXPECT_EQ(open[1], Row("Line 57"));
  EXPECT_EQ(open[24], StatusLine("  57", " 44"));
  auto menu = issue.Screen("menu.txt");
  std::string attrs = issue.Read("menu_attrs.txt");
  int keeper_row = 0, talizman_row = 0;
  for (int row = 1; row <= 25; ++row) {
    if (menu[row - 1].find("Keeper 3. - Velund") != std::string::npos) keeper_row = row;
    if (menu[row - 1].find("Talizm") != std::string::npos) talizman_row = row;
  }
  ASSERT_GT(keeper_row, 1);
  ASSERT_EQ(talizman_row, keeper_row - 1);
  int column = 1 + int(Columns(menu[keeper_row - 1], 1, 80).find("Keeper"));
  // The highlight puts the mask into the background of the bar's cells.
  EXPECT_EQ(test::AttrAt(attrs, keeper_row, column) >> 4, DefaultAttr(0) ^ 5);
  EXPECT_EQ(test::AttrAt(attrs, talizman_row, column) >> 4, 0);
}

// The other keys for the bookmarks, for where the desktop or the terminal
// keeps the Ctrl-F and Alt-F keys: Shift-F1...F10, and the digit keys 1-9
// and 0 (which no terminal keeps), set a bookmark in an article and open it
// from a menu.
TEST(ViewerBookmarks, ShiftFAndDigitKeysSetAndOpenThemToo) {
  struct Keys {
    const char* slot3;
    const char* slot4;
    const char* slot10;
  };
  for (const Keys& keys : {Keys{"Shift-F3", "Shift-F4", "Shift-F10"}, Keys{"'3'", "'4'", "'0'"}}) {
    SCOPED_TRACE(keys.slot3);
    Issue issue;
    issue.Article("NEWSAG2.DAT", NumberedLines(150));
    issue.Run(std::string(kOpenKeeper) + "PgDn PgDn " + Repeat("Down", 16) + keys.slot3 + " Home " +
              keys.slot10 + " Esc Esc screen top.txt " + keys.slot4 + " screen still.txt " +
              keys.slot3 + " screen open.txt Esc Esc End Enter");
    std::string saved = issue.Read("ZARA10.KJL");
    ASSERT_EQ(saved.size(), 50u);
    EXPECT_EQ(saved.substr(10, 5), Slot(kKeeperIndex, 57));
    EXPECT_EQ(saved.substr(45, 5), Slot(kKeeperIndex, 1));
    EXPECT_EQ(issue.Screen("top.txt"), issue.Screen("still.txt"));  // slot 4 is empty
    auto open = issue.Screen("open.txt");
    ASSERT_EQ(open.size(), 25u);
    EXPECT_EQ(open[1], Row("Line 57"));
  }
}

TEST(ViewerBookmarks, StartLineTakesItsLowSixteenBitsAndBelowOneMeansOne) {
  struct Case {
    uint32_t stored;
    const char* line_field;
    const char* percent;
    const char* row2;
  } cases[] = {
      {0x00010039, "  57", " 73", "Line 57"},  // high bits dropped
      {0x00010000, "   1", "  0", "Line 1"},   // low bits 0
      {0xFFFFFFF9, "   1", "  0", "Line 1"},   // -7
      {12345, "2345", "100", "Line 100"},      // beyond the end: shown as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Issue issue;
    issue.Article("BEVEZET.DAT", NumberedLines(100));
    issue.Write("ZARA10.KJL", Slot(1, c.stored) + std::string(45, '\0'));
    issue.Run("Alt-F1 screen s.txt Down screen t.txt");
    auto screen = issue.Screen("s.txt");
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[24], StatusLine(c.line_field, c.percent));
    EXPECT_EQ(screen[1], Row(c.row2));
    if (c.stored == 12345) {
      // The last line, then blank rows; the first movement comes back in range.
      EXPECT_EQ(screen[2], Row(""));
      EXPECT_EQ(issue.Screen("t.txt")[24], StatusLine("  78", "100"));
    }
  }
}

}  // namespace
