// The editor's box as it first appears: frame, grids, captions placed by
// the menu alignment, the class bar, and nothing changed outside the box.
#include <gtest/gtest.h>

#include "e2e/editor_fixture.h"

namespace {

using editor_test::CodePageRow;
using editor_test::EditorIssue;
using editor_test::OpenEditor;
using editor_test::Settings;
using test::AttrAt;

TEST(EditorScreen, FrameGridsAndClassBar) {
  EditorIssue issue;
  issue.Run(std::string("End Up Enter Down attrs ") + issue.Path("before") + "\nEnter screen " +
            issue.Path("s") + " attrs " + issue.Path("a") + "\n");
  std::string screen = issue.Read("s"), attrs = issue.Read("a"), before = issue.Read("before");

  std::string top = CodePageRow(screen, 4), bottom = CodePageRow(screen, 23);
  EXPECT_EQ(top.substr(12, 56), "\xda" + std::string(54, '\xc4') + "\xb7");
  EXPECT_EQ(bottom.substr(12, 56), "\xd4" + std::string(54, '\xcd') + "\xbc");
  for (int row = 5; row <= 22; ++row) {
    std::string line = CodePageRow(screen, row);
    EXPECT_EQ(line[12], '\xb3') << row;
    EXPECT_EQ(line[67], '\xba') << row;
  }
  EXPECT_EQ(AttrAt(attrs, 4, 13), 0x0E);  // frame lines in the frame colour
  EXPECT_EQ(AttrAt(attrs, 23, 68), 0x0E);

  // Character grid: code 65 in row 7, column 16, in its own colour; the
  // top-left cell (code 0) is black on black.
  EXPECT_EQ(CodePageRow(screen, 7)[15], 'A');
  EXPECT_EQ(AttrAt(attrs, 7, 16), 0x0A);
  EXPECT_EQ(AttrAt(attrs, 5, 15), 0x00);
  EXPECT_EQ(AttrAt(attrs, 12, 46), 0x0D);  // code 255

  // Colour grid: 0-7 down the left block, 8-15 down the right one.
  for (int row = 14; row <= 21; ++row) {
    EXPECT_EQ(CodePageRow(screen, row).substr(15, 20), std::string(20, '\xdb')) << row;
    EXPECT_EQ(AttrAt(attrs, row, 16), row - 14);
    EXPECT_EQ(AttrAt(attrs, row, 25), row - 14);
    EXPECT_EQ(AttrAt(attrs, row, 26), row - 6);
    EXPECT_EQ(AttrAt(attrs, row, 35), row - 6);
  }

  // The class bar over columns 49-66 of "Egy karakter", in mask 5.
  EXPECT_EQ(AttrAt(attrs, 10, 48), 0x00);
  EXPECT_EQ(AttrAt(attrs, 10, 49), 0x50);
  EXPECT_EQ(AttrAt(attrs, 10, 52), 0x5A);  // "E" keeps its own foreground
  EXPECT_EQ(AttrAt(attrs, 10, 66), 0x50);
  EXPECT_EQ(AttrAt(attrs, 10, 67), 0x00);
  EXPECT_EQ(AttrAt(attrs, 6, 49), 0x00);  // no part bar yet

  // Outside the box nothing changes.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool inside = row >= 4 && row <= 23 && column >= 13 && column <= 68;
      if (inside) continue;
      ASSERT_EQ(AttrAt(attrs, row, column), AttrAt(before, row, column)) << row << "," << column;
    }
  }
}

TEST(EditorScreen, CaptionsFollowTheMenuAlignment) {
  const struct {
    int row;
    std::string caption;
    int centred_column;
  } captions[] = {
      {6, "H\xa0tt\x82rsz\xa1n", 53},
      {7, "El\x93t\x82rsz\xa1n", 53},
      {8, "Villog\xa0s", 54},
      {10, "Egy karakter", 52},
      {11, "Kisbet\x96k", 54},
      {15, "G\x94r\x94g bet\x96k", 52},
      {19, "Men\x81", 56},
      {21, "Vissza", 55},
  };
  for (uint8_t align : {uint8_t{1}, uint8_t{2}}) {
    EditorIssue issue(Settings(align));
    issue.Run(std::string(OpenEditor) + "screen " + issue.Path("s") + " attrs " + issue.Path("a"));
    std::string screen = issue.Read("s"), attrs = issue.Read("a");
    for (const auto& c : captions) {
      int column = align == 1 ? c.centred_column : 50;
      EXPECT_EQ(CodePageRow(screen, c.row).substr(column - 1, c.caption.size()), c.caption)
          << "align " << int(align) << " row " << c.row;
      EXPECT_EQ(CodePageRow(screen, c.row)[column - 2], ' ') << "align " << int(align);
    }
    // Each letter in its own colour: lower-case "g" of "Villogás".
    int g_column = (align == 1 ? 54 : 50) + 5;
    EXPECT_EQ(AttrAt(attrs, 8, g_column), 0x02);
  }
}

}  // namespace
