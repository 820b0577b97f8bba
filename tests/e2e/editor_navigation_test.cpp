// Moving the bars of the class and part menus, and leaving each level.
#include <gtest/gtest.h>

#include "e2e/editor_fixture.h"

namespace {

using editor_test::EditorIssue;
using editor_test::OpenEditor;
using editor_test::SaveFromMenu;
using editor_test::ShowsText;
using test::AttrAt;

// Screen row the bar stands on among rows first..last (0 when none).
int BarRow(const std::string& attrs, int first, int last) {
  int found = 0;
  for (int row = first; row <= last; ++row) {
    if ((AttrAt(attrs, row, 49) & 0x70) == 0x50) {
      if (found != 0) return -1;
      found = row;
    }
  }
  return found;
}

TEST(EditorNavigation, ClassMenuWrapsAround) {
  EditorIssue issue;
  const struct {
    const char* keys;
    int row;
  } steps[] = {{"Up", 21}, {"Down", 10}, {"End", 21}, {"Up", 20}, {"Home", 10}, {"Down", 11}};
  std::string script = OpenEditor;
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += std::string(steps[i].keys) + " attrs " + issue.Path(test::Numbered("a", i)) + "\n";
  }
  issue.Run(script);
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(BarRow(issue.Read(test::Numbered("a", i)), 10, 21), steps[i].row) << i;
  }
}

TEST(EditorNavigation, VisszaLeavesTheEditor) {
  EditorIssue issue;
  issue.Run(std::string(OpenEditor) + "Up Enter screen " + issue.Path("s"));
  std::string screen = issue.Read("s");
  EXPECT_FALSE(ShowsText(screen, "Egy karakter"));
  EXPECT_TRUE(ShowsText(screen, "Sz\xa1nbe\xa0ll\xa1t\xa0s"));  // the settings menu is back
}

TEST(EditorNavigation, PartMenuWrapsAndEscReturnsToTheClassMenu) {
  EditorIssue issue;
  const struct {
    const char* keys;
    int row;
  } steps[] = {{"End", 8}, {"Down", 6}, {"Up", 8}, {"Home", 6}, {"Down", 7}};
  std::string script = std::string(OpenEditor) + "Down Enter\n";
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += std::string(steps[i].keys) + " attrs " + issue.Path(test::Numbered("a", i)) + "\n";
  }
  // Esc leaves the part menu; the class bar has stayed on "Kisbetűk".
  script += "Esc attrs " + issue.Path("back") + " Down attrs " + issue.Path("moved") + "\n";
  script += std::string("Esc ") + SaveFromMenu;
  issue.Run(script);
  for (size_t i = 0; i < std::size(steps); ++i) {
    std::string attrs = issue.Read(test::Numbered("a", i));
    EXPECT_EQ(BarRow(attrs, 6, 8), steps[i].row) << i;
    EXPECT_EQ(BarRow(attrs, 10, 21), 11) << i;
  }
  EXPECT_EQ(BarRow(issue.Read("back"), 6, 8), 0);
  EXPECT_EQ(BarRow(issue.Read("back"), 10, 21), 11);
  EXPECT_EQ(BarRow(issue.Read("moved"), 10, 21), 12);  // the class menu has the keys again
  EXPECT_TRUE(issue.ChangedOffsets().empty());
}

TEST(EditorNavigation, RightClickInTheClassMenuLeavesTheEditor) {
  EditorIssue issue;
  issue.Run(std::string(OpenEditor) + "rclick 5 24 screen " + issue.Path("s"));
  EXPECT_FALSE(ShowsText(issue.Read("s"), "Egy karakter"));
}

TEST(EditorNavigation, ClickInTheClassMenuChoosesTheRow) {
  EditorIssue issue;
  // A click on "Számok" opens its part menu at once.
  issue.Run(std::string(OpenEditor) + "click 60 14 attrs " + issue.Path("a"));
  std::string attrs = issue.Read("a");
  EXPECT_EQ(BarRow(attrs, 10, 21), 14);
  EXPECT_EQ(BarRow(attrs, 6, 8), 6);
}

}  // namespace
