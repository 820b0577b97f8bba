// "Egy karakter": the character picker with its blinking mark, and a
// colour applied to the single picked code.
#include <gtest/gtest.h>

#include "e2e/editor_fixture.h"

namespace {

using editor_test::EditorIssue;
using editor_test::OpenEditor;
using editor_test::SaveFromMenu;
using editor_test::ShowsText;
using test::AttrAt;

// The grid cell (row, column) of the screen holding the blink mark, or {0, 0}.
std::pair<int, int> MarkedCell(const std::string& attrs) {
  std::pair<int, int> found{0, 0};
  for (int row = 5; row <= 12; ++row) {
    for (int column = 15; column <= 46; ++column) {
      if (AttrAt(attrs, row, column) & 0x80) {
        if (found.first != 0) return {-1, -1};
        found = {row, column};
      }
    }
  }
  return found;
}

TEST(EditorPicker, MarkWrapsAroundTheGrid) {
  EditorIssue issue;
  const struct {
    const char* keys;
    int row, column;
  } steps[] = {
      {"", 5, 15},          // starts on code 0
      {"Left", 5, 46},      // column 1 to column 32
      {"Up", 12, 46},       // row 1 to row 8
      {"Down", 5, 46},      // row 8 to row 1
      {"Right", 5, 15},     // column 32 to column 1
      {"key:0:27", 5, 15},  // an extended key is no Esc (Alt-] is 0, 27)
      {"key:0:13", 5, 15},  // nor Enter
      {"Home End", 5, 15},  // and the menu keys do nothing here
      {"Down Right", 6, 16},
  };
  std::string script = std::string(OpenEditor) + "Enter\n";
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += std::string(steps[i].keys) + " attrs " + issue.Path(test::Numbered("a", i)) + "\n";
  }
  script += "Esc screen " + issue.Path("after");
  issue.Run(script);
  for (size_t i = 0; i < std::size(steps); ++i) {
    auto cell = MarkedCell(issue.Read(test::Numbered("a", i)));
    EXPECT_EQ(cell, std::make_pair(steps[i].row, steps[i].column)) << i;
  }
  // The mark is the cell's own colour blinking: code 33 "!" is 03h.
  EXPECT_EQ(AttrAt(issue.Read("a8"), 6, 16), 0x83);
  // Esc in the picker leaves the editor altogether.
  EXPECT_FALSE(ShowsText(issue.Read("after"), "Egy karakter"));
}

TEST(EditorPicker, CodeZeroChangesNothing) {
  EditorIssue issue;
  // Background 1, foreground 1 and blink, each on code 0.
  issue.Run(std::string(OpenEditor) +
            "Enter Enter Enter Down Enter\n"
            "Enter Enter Down Enter Down Enter\n"
            "Enter Enter End Enter\n"
            "Esc " +
            SaveFromMenu);
  ASSERT_EQ(issue.Saved().size(), 267u);
  EXPECT_TRUE(issue.ChangedOffsets().empty());
}

TEST(EditorPicker, ForegroundOfLetterAAlone) {
  EditorIssue issue;
  // Code 65 is row 3, column 2; colour 14 is the right block, row 7.
  issue.Run(std::string(OpenEditor) +
            "Enter Down Down Right Enter\n"
            "Down Enter\n"
            "Right Down Down Down Down Down Down Enter attrs " +
            issue.Path("a") + "\nEsc " + SaveFromMenu);
  EXPECT_EQ(AttrAt(issue.Read("a"), 7, 16), 0x0E);  // the grid shows it at once
  EXPECT_EQ(MarkedCell(issue.Read("a")), std::make_pair(0, 0));
  EXPECT_EQ(issue.ChangedOffsets(), std::vector<int>{65});
  EXPECT_EQ(uint8_t(issue.Saved()[65]), 0x0E);
}

TEST(EditorPicker, ClicksPickTheCodeAndTheColour) {
  EditorIssue issue;
  // Click "Egy karakter", the "A" cell, "Előtérszín" and the yellow swatch.
  issue.Run(std::string(OpenEditor) + "click 55 10 click 16 7 click 60 7 click 30 20\nEsc " +
            SaveFromMenu);
  EXPECT_EQ(issue.ChangedOffsets(), std::vector<int>{65});
  EXPECT_EQ(uint8_t(issue.Saved()[65]), 0x0E);
}

TEST(EditorPicker, RightClickInThePickerLeavesTheEditor) {
  EditorIssue issue;
  issue.Run(std::string(OpenEditor) + "Enter Right rclick 30 3 screen " + issue.Path("s") + " " +
            SaveFromMenu);
  EXPECT_FALSE(ShowsText(issue.Read("s"), "Egy karakter"));
  EXPECT_TRUE(issue.ChangedOffsets().empty());
}

}  // namespace
