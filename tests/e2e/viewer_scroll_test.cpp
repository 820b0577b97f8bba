// Scrolling by key, as the status line and the page report it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/viewer_fixture.h"

namespace {

using namespace viewer_test;

// The keys act from wherever the previous step left the page, while top_line is the absolute
// 1-based article line expected in the first text row.
struct Step {
  const char* keys;
  int top_line;
  const char* percent;  // the three columns of the percent field
};

struct ScrollCase {
  int line_count;
  std::vector<Step> steps;
};

// "Begin", the first entry of the top menu, opens DAT\BEVEZET.DAT.
void CheckScrolling(const ScrollCase& c) {
  SCOPED_TRACE(std::to_string(c.line_count) + " lines");
  Issue issue;
  issue.Article("BEVEZET.DAT", NumberedLines(c.line_count));
  // One script runs the whole case: each step's keys are followed by a dump to its own file,
  // s0.txt, s1.txt and so on, and the checks begin once the reader has ended.
  std::string script = "Enter\n";
  for (size_t i = 0; i < c.steps.size(); ++i) {
    script += std::string(c.steps[i].keys) + " screen s" + std::to_string(i) + ".txt\n";
  }
  issue.Run(script);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE(std::string("after ") + step.keys);
    auto screen = issue.Screen(test::Numbered("s", i, ".txt"));
    ASSERT_EQ(screen.size(), 25u);
    // %4d pads to the width of the line field but does not cut, so this helper suits top lines up
    // to 9999; beyond that the expected digits must be spelled out.
    char field[8];
    std::snprintf(field, sizeof field, "%4d", step.top_line);
    EXPECT_EQ(screen[24], StatusLine(field, step.percent));
    EXPECT_EQ(screen[1], Row("Line " + std::to_string(step.top_line)));
    int last_shown = std::min(step.top_line + 22, c.line_count);
    EXPECT_EQ(screen[last_shown - step.top_line + 1], Row("Line " + std::to_string(last_shown)));
    for (int row = last_shown - step.top_line + 3; row <= 24; ++row) {
      EXPECT_EQ(screen[row - 1], Row("")) << "row " << row;
    }
  }
}

TEST(ViewerScroll, ShortArticlesNeverMove) {
  CheckScrolling(
      {10, {{"Down", 1, "100"}, {"PgDn", 1, "100"}, {"End", 1, "100"}, {"PgUp", 1, "100"}}});
  // 24 lines are one more than a page holds, so the top can move by a single line: 1 is 0 percent
  // and 2 is already 100.
  CheckScrolling({24,
                  {{"Down", 2, "100"},
                   {"PgDn", 2, "100"},
                   {"Up", 1, "  0"},
                   {"End", 2, "100"},
                   {"PgUp", 1, "  0"}}});
}

TEST(ViewerScroll, PageStepsOverlapAndStopAtTheLastPage) {
  // The last top line is 31 - 22 = 9, and the percent is the rounded share of the 8 steps down to
  // it: top 2 gives 1/8 = 12.5, shown as 13.
  CheckScrolling({31,
                  {{"Down", 2, " 13"},
                   {"Down Down Down", 5, " 50"},
                   {"PgDn", 9, "100"},
                   {"End", 9, "100"},
                   {"PgUp", 1, "  0"}}});
  // PgDn moves 20 lines, so three of the 23 stay in view; from 61 it stops at the last top, 78,
  // instead of 81. Top 21 is 20/77 = 25.97 percent, shown as 26.
  CheckScrolling({100,
                  {{"PgDn", 21, " 26"},
                   {"PgDn", 41, " 52"},
                   {"Up", 40, " 51"},
                   {"Down PgDn", 61, " 78"},
                   {"PgDn", 78, "100"},
                   {"Up", 77, " 99"},
                   {"End", 78, "100"},
                   {"Home", 1, "  0"},
                   {"PgDn Up Up Up Up Up Up", 15, " 18"},
                   {"PgUp", 1, "  0"},
                   {"Left Alt-F1 Right", 1, "  0"}}});
  // Rounding reaches 100 one line before the last line is on screen.
  CheckScrolling(
      {300,
       {{"End", 278, "100"}, {"Up", 277, "100"}, {"Up", 276, " 99"}, {"Home PgDn", 21, "  7"}}});
}

TEST(ViewerScroll, LineFieldShowsTheLastFourDigits) {
  Issue issue;
  // The last top is 10078, five digits for a four-column field, so 0078 remains with its zeros;
  // the text rows prove the real position.
  issue.Article("BEVEZET.DAT", NumberedLines(10100));
  issue.Run("Enter End screen s.txt");
  auto screen = issue.Screen("s.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[24], StatusLine("0078", "100"));
  EXPECT_EQ(screen[1], Row("Line 10078"));
  EXPECT_EQ(screen[23], Row("Line 10100"));
}

TEST(ViewerScreen, TitleBarTextAndBlankRowsTakeTheirColours) {
  Issue issue;
  issue.Article("BEVEZET.DAT", {"Az \xC3\xA9n cikkem: 12!", "", "   beh\xC3\xBAzva"});
  issue.Run("Enter screen s.txt attrs a.txt");
  auto screen = issue.Screen("s.txt");
  std::string attrs = issue.Read("a.txt");
  ASSERT_EQ(screen.size(), 25u);
  // The entry's title ends in column 79; column 80 keeps the bar's blank.
  EXPECT_EQ(screen[0], " Kvarn Ultra X." + std::string(59, ' ') + "Begin ");
  EXPECT_EQ(screen[1], Row("Az \xC3\xA9n cikkem: 12!"));
  EXPECT_EQ(screen[2], Row(""));
  EXPECT_EQ(screen[3], Row("   beh\xC3\xBAzva"));
  EXPECT_EQ(screen[24], StatusLine("   1", "100"));
  // The expected colours are rebuilt from the default scheme in the test's own process; they match
  // because Issue saves the same defaults for the reader.
  const uint8_t bar = DefaultAttr(BarAttr);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(test::AttrAt(attrs, 1, column), bar) << column;
    EXPECT_EQ(test::AttrAt(attrs, 25, column), bar) << column;
  }
  // Every cell of the text rows takes the colour of its own character.
  const std::string shown = "Az \x82n cikkem: 12!";
  for (int column = 1; column <= 80; ++column) {
    // Attributes go by cell, so the expected text is in code-page bytes, one per column; UTF-8
    // would count the accented letter twice. The cast keeps 0x82 a positive index. The text has 17
    // characters, so columns 18 to 80 expect the blank's colour.
    uint8_t ch = column <= int(shown.size()) ? uint8_t(shown[column - 1]) : ' ';
    EXPECT_EQ(test::AttrAt(attrs, 2, column), DefaultAttr(ch)) << column;
  }
  for (int row = 5; row <= 24; ++row) {
    EXPECT_EQ(test::AttrAt(attrs, row, 1), DefaultAttr(' ')) << row;
    EXPECT_EQ(test::AttrAt(attrs, row, 80), DefaultAttr(' ')) << row;
  }
}

TEST(ViewerScreen, MonochromeAdapterShowsTheSameViewer) {
  Issue issue;
  issue.Article("BEVEZET.DAT", NumberedLines(40));
  issue.Run("Enter PgDn screen s.txt", {"--adapter=mono"});
  auto screen = issue.Screen("s.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[0], " Kvarn Ultra X." + std::string(59, ' ') + "Begin ");
  EXPECT_EQ(screen[1], Row("Line 18"));
  EXPECT_EQ(screen[24], StatusLine("  18", "100"));
}

}  // namespace
