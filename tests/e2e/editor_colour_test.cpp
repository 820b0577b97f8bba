// Classes, bars and the highlight recoloured through the colour grid, with
// the background rule, and the result saved and in force after a restart.
#include <gtest/gtest.h>

#include <set>

#include "common/char_class.h"
#include "e2e/editor_fixture.h"
#include "shell/settings.h"

namespace {

using editor_test::EditorIssue;
using editor_test::HighlightMaskOffset;
using editor_test::OpenEditor;
using editor_test::SaveFromMenu;
using editor_test::Settings;
using test::AttrAt;

// Grid cells of codes 97 ("a") and 98 ("b").
constexpr int RowOfA = 8, ColumnOfa = 16, ColumnOfb = 17;

std::set<int> LowercaseCodes() {
  std::set<int> codes;
  for (int code = 1; code < 256; ++code) {
    if (ClassOfCode(static_cast<uint8_t>(code)) == CharClass::Lowercase) codes.insert(code);
  }
  return codes;
}

TEST(EditorColour, BackgroundThenForegroundOfLowercase) {
  std::string settings = Settings();
  settings['a'] = '\x0e';
  settings['b'] = '\x8e';
  EditorIssue issue(settings);
  issue.Run(std::string(OpenEditor) + "Down Enter Enter Down Enter attrs " + issue.Path("bg") +
            "\nEnter Down Enter Right Down Down Down Down Enter attrs " + issue.Path("fg") +
            "\nEsc " + SaveFromMenu);
  EXPECT_EQ(AttrAt(issue.Read("bg"), RowOfA, ColumnOfa), 0x1E);
  EXPECT_EQ(AttrAt(issue.Read("bg"), RowOfA, ColumnOfb), 0x9E);
  EXPECT_EQ(AttrAt(issue.Read("fg"), RowOfA, ColumnOfa), 0x1C);
  EXPECT_EQ(AttrAt(issue.Read("fg"), RowOfA, ColumnOfb), 0x9C);

  std::vector<int> changed = issue.ChangedOffsets();
  EXPECT_EQ(std::set<int>(changed.begin(), changed.end()), LowercaseCodes());
  EXPECT_EQ(uint8_t(issue.Saved()['z']), 0x1C);
}

TEST(EditorColour, BackgroundStaysInTheLeftBlock) {
  EditorIssue issue;
  issue.Run(std::string(OpenEditor) + "Down Enter Enter Down Down attrs " + issue.Path("a0") +
            " Right attrs " + issue.Path("a1") + " Left attrs " + issue.Path("a2") +
            " click 30 19 attrs " + issue.Path("a3") + " Enter\nEsc " + SaveFromMenu);
  // Row 3 of the left block (colour 2) blinks throughout; the click in the
  // right block chose nothing and left the mark where it was.
  for (const char* name : {"a0", "a1", "a2", "a3"}) {
    std::string attrs = issue.Read(name);
    EXPECT_EQ(AttrAt(attrs, 16, 16), 0x82) << name;
    EXPECT_EQ(AttrAt(attrs, 16, 25), 0x82) << name;
    EXPECT_EQ(AttrAt(attrs, 16, 26), 0x0A) << name;
    EXPECT_EQ(AttrAt(attrs, 19, 30), 0x0D) << name;
    EXPECT_EQ(AttrAt(attrs, 19, 16), 0x05) << name;
  }
  // Enter then chose colour 2 as the background of the lower-case letters.
  EXPECT_EQ(uint8_t(issue.Saved()['a']), 0x22);
  EXPECT_EQ(issue.ChangedOffsets().size(), LowercaseCodes().size());
}

TEST(EditorColour, BlinkTwiceRestoresTheClass) {
  EditorIssue issue;
  issue.Run(std::string(OpenEditor) + "Down Enter End Enter attrs " + issue.Path("once") +
            "\nEnter End Enter\nEsc " + SaveFromMenu);
  EXPECT_EQ(AttrAt(issue.Read("once"), RowOfA, ColumnOfa), 0x82);
  EXPECT_EQ(AttrAt(issue.Read("once"), 7, 16), 0x0A);  // "A" is not lower case
  EXPECT_EQ(issue.Saved().size(), 267u);
  EXPECT_TRUE(issue.ChangedOffsets().empty());
}

TEST(EditorColour, EscAndRightClickInTheGridChangeNothing) {
  EditorIssue issue;
  issue.Run(std::string(OpenEditor) + "Down Enter Down Enter Down Esc attrs " + issue.Path("esc") +
            "\nEnter Down Enter Right rclick 70 2 attrs " + issue.Path("rclick") + "\nEsc " +
            SaveFromMenu);
  for (const char* name : {"esc", "rclick"}) {
    std::string attrs = issue.Read(name);
    EXPECT_EQ(AttrAt(attrs, 7, 49), 0x00) << name;   // the part bar is gone
    EXPECT_EQ(AttrAt(attrs, 11, 49), 0x50) << name;  // the class bar stays
    for (int row = 14; row <= 21; ++row) {
      EXPECT_EQ(AttrAt(attrs, row, 16) & 0x80, 0) << name;  // no swatch blinks
      EXPECT_EQ(AttrAt(attrs, row, 26) & 0x80, 0) << name;
    }
  }
  EXPECT_TRUE(issue.ChangedOffsets().empty());
}

TEST(EditorColour, MenuSetsTheHighlightAtOnce) {
  EditorIssue issue;
  // "Menü" goes straight to the colour grid; grid row 4 is colour 3.
  issue.Run(std::string(OpenEditor) + "End Up Up Enter attrs " + issue.Path("grid") +
            " Down Down Down Enter attrs " + issue.Path("a") + "\nEsc " + SaveFromMenu);
  EXPECT_EQ(AttrAt(issue.Read("grid"), 6, 49), 0x00);  // no part menu
  EXPECT_EQ(AttrAt(issue.Read("grid"), 14, 16), 0x80);
  std::string attrs = issue.Read("a");
  EXPECT_EQ(AttrAt(attrs, 19, 49), 0x30);
  EXPECT_EQ(AttrAt(attrs, 19, 56), 0x3A);  // "M" on the new highlight
  EXPECT_EQ(AttrAt(attrs, 19, 66), 0x30);
  EXPECT_EQ(issue.ChangedOffsets(), std::vector<int>{HighlightMaskOffset});
  EXPECT_EQ(issue.Saved()[HighlightMaskOffset], 3);
}

TEST(EditorColour, BarAndPatternAreSavedAndInForceAfterRestart) {
  EditorIssue issue;
  // "Fejléc": foreground 12; "Háttérminta": background 4.
  issue.Run(std::string(OpenEditor) + "End Up Up Up Up Enter Down Enter " +
            "Right Down Down Down Down Enter attrs " + issue.Path("inside") +
            "\nDown Enter Enter Down Down Down Down Enter\nEsc attrs " + issue.Path("after") + " " +
            SaveFromMenu);
  EXPECT_EQ(AttrAt(issue.Read("inside"), 1, 1), 0x0B);  // the bar keeps its colour in the editor
  for (int column : {1, 40, 80}) EXPECT_EQ(AttrAt(issue.Read("after"), 1, column), 0x0C);
  EXPECT_EQ(issue.ChangedOffsets(), (std::vector<int>{BarAttr, PatternAttr}));
  EXPECT_EQ(uint8_t(issue.Saved()[BarAttr]), 0x0C);
  EXPECT_EQ(uint8_t(issue.Saved()[PatternAttr]), 0x49);

  issue.Run("attrs " + issue.Path("restart"));
  EXPECT_EQ(AttrAt(issue.Read("restart"), 1, 40), 0x0C);
}

}  // namespace
