// The status line's labels as mouse buttons, and the right button's ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/viewer_fixture.h"

namespace {

using namespace viewer_test;

// The line field of the status line in a dump.
std::string LineField(const std::vector<std::string>& screen) {
  return screen.size() == 25 ? Columns(screen[24], 64, 67) : "no screen";
}

TEST(ViewerMouse, ArrowZonesScrollByPassOrByClick) {
  struct Step {
    const char* mouse;
    const char* line_field;
  } steps[] = {
      {"hold 5 25 5", "  45"},    // six up arrows: one line per pass
      {"hold 21 25 3", "  48"},   // six down arrows
      {"click 28 25", "  47"},    // two up arrows: one line per click
      {"hold 29 25 40", "  46"},  // ... however long the button is held
      {"hold 35 25 40", "  47"},  // two down arrows
      {"rclick 16 25", "  78"},   // right button: to the end ...
      {"rclick 9 25", "   1"},    // ... or the start
      {"rclick 34 25", "  78"},
      {"rclick 28 25", "   1"},
      {"hold 4 25 10", "   1"},                                                 // stops at line 1
      {"click 3 25 click 22 25 click 60 25 rclick 40 25 click 10 10", "   1"},  // no zones
  };
  Issue issue;
  issue.Article("BEVEZET.DAT", NumberedLines(100));
  std::string script = "Enter PgDn PgDn Down Down Down Down Down Down Down Down Down\n";
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += std::string(steps[i].mouse) + " screen s" + std::to_string(i) + ".txt\n";
  }
  issue.Run(script);
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(LineField(issue.Screen(test::Numbered("s", i, ".txt"))), steps[i].line_field)
        << steps[i].mouse;
  }
}

TEST(ViewerMouse, RightClickOnTheArrowsOfAShortArticleStaysAtTheStart) {
  Issue issue;
  issue.Article("BEVEZET.DAT", NumberedLines(10));
  issue.Run("Enter rclick 18 25 screen s.txt");
  auto screen = issue.Screen("s.txt");
  EXPECT_EQ(LineField(screen), "   1");
  EXPECT_EQ(screen[1], Row("Line 1"));
}

TEST(ViewerMouse, VisszaAndARightClickAboveTheStatusLineLeave) {
  for (const char* leave : {"click 40 25", "click 45 25", "rclick 1 1", "rclick 80 24"}) {
    SCOPED_TRACE(leave);
    Issue issue;
    issue.Article("BEVEZET.DAT", NumberedLines(50));
    issue.Run(std::string("Enter Down ") + leave + " screen s.txt");
    auto screen = issue.Screen("s.txt");
    ASSERT_EQ(screen.size(), 25u);
    // Back in the top menu: the centred bar and the menu box.
    EXPECT_EQ(screen[0], std::string(33, ' ') + "Kvarn Ultra X." + std::string(33, ' '));
    EXPECT_NE(screen[7].find("Begin"), std::string::npos);
  }
}

TEST(ViewerMouse, PictureMarkerOnlyWhereTheArticleHasAPicture) {
  Issue issue;
  // "A hobbitokról" is the second entry of group 8 (ninth of the top menu).
  issue.Article("HOBBIT.DAT", NumberedLines(40));
  issue.Article("BEVEZET.DAT", NumberedLines(40));
  issue.Run(
      "Enter 'K' 'k' click 52 25 Down screen plain.txt Esc\n"
      "Down Down Down Down Down Down Down Down Enter Down Enter screen marked.txt");
  auto plain = issue.Screen("plain.txt");
  ASSERT_EQ(plain.size(), 25u);
  EXPECT_EQ(plain[24], StatusLine("   2", "  6"));
  auto marked = issue.Screen("marked.txt");
  ASSERT_EQ(marked.size(), 25u);
  EXPECT_EQ(marked[24], StatusLine("   1", "  0", true));
}

}  // namespace
