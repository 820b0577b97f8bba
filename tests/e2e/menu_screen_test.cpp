// The menu screen as the reader draws it: title bar, backdrops, the menu
// box of the top menu and of the settings menu, and the highlight bar in
// both schemes.
#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_support.h"
#include "support/harness.h"

namespace {

using shell_test::Box;
using shell_test::DefaultSettingsFile;
using shell_test::Dump;
using shell_test::kColourNoPictures;
using shell_test::ReadScreen;
using shell_test::Screen;

constexpr Box kTopMenu = {20, 61, 6, 21};
constexpr Box kSettingsMenu = {27, 54, 8, 18};
// Colour defaults: frames 14, capitals 10, lower case 2, bar 11.
constexpr int kFrameAttr = 14;

Screen RunAndDump(test::ScratchDir& dir, const std::string& script,
                  const std::vector<std::string>& args = kColourNoPictures) {
  test::RunResult run = test::RunReader(dir, script + Dump("end") + "quit", args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return ReadScreen(dir, "end");
}

void ExpectFrame(const Screen& screen, const Box& box) {
  struct Corner {
    int row, column;
    char32_t ch;
  };
  const Corner corners[] = {{box.top, box.left, U'┌'},
                            {box.top, box.right, U'╖'},
                            {box.bottom, box.left, U'╘'},
                            {box.bottom, box.right, U'╝'}};
  for (const Corner& c : corners) {
    EXPECT_EQ(screen.Char(c.row, c.column), c.ch) << c.row << "," << c.column;
    EXPECT_EQ(screen.Attr(c.row, c.column), kFrameAttr);
  }
  for (int column = box.left + 1; column < box.right; ++column) {
    EXPECT_EQ(screen.Char(box.top, column), U'─') << column;
    EXPECT_EQ(screen.Char(box.bottom, column), U'═') << column;
    EXPECT_EQ(screen.Attr(box.top, column), kFrameAttr);
    EXPECT_EQ(screen.Attr(box.bottom, column), kFrameAttr);
  }
  for (int row = box.top + 1; row < box.bottom; ++row) {
    EXPECT_EQ(screen.Char(row, box.left), U'│') << row;
    EXPECT_EQ(screen.Char(row, box.right), U'║') << row;
    EXPECT_EQ(screen.Attr(row, box.left), kFrameAttr);
    EXPECT_EQ(screen.Attr(row, box.right), kFrameAttr);
  }
}

TEST(MenuScreen, TitleBarAndCaptionBackdrop) {
  test::ScratchDir dir;
  Screen screen = RunAndDump(dir, "");
  EXPECT_EQ(screen.Text(1, 1, 33), std::string(33, ' '));
  EXPECT_EQ(screen.Text(1, 34, 47), "Kvarn Ultra X.");
  EXPECT_EQ(screen.Text(1, 48, 80), std::string(33, ' '));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(screen.Attr(1, column), 11) << column;
  EXPECT_EQ(screen.Text(2, 1, 20), "Kvarn Ultra X.   Kva");
  EXPECT_EQ(screen.Text(3, 1, 6), "X.   K");
  // Caption capitals 3, lower case 11, full stop 10, blanks 11.
  const int row2_attrs[] = {3, 11, 11, 11, 11, 11, 3, 11, 11, 11, 11, 11, 3, 10, 11};
  for (int column = 1; column <= 15; ++column) {
    EXPECT_EQ(screen.Attr(2, column), row2_attrs[column - 1]) << column;
  }
}

TEST(MenuScreen, TopMenuBoxEntriesAndHighlight) {
  test::ScratchDir dir;
  Screen screen = RunAndDump(dir, "");
  ExpectFrame(screen, kTopMenu);
  // Blank interior rows above and below the entries, code 0 in attribute 0.
  for (int column = 21; column <= 60; ++column) {
    EXPECT_EQ(screen.Attr(7, column), 0) << column;
    EXPECT_EQ(screen.Attr(20, column), 0) << column;
  }
  EXPECT_EQ(screen.Text(8, 21, 60), std::string(17, ' ') + "Begin" + std::string(18, ' '));
  EXPECT_EQ(screen.Text(12, 23, 57), "A M.Á.K.O.S.-vitarovat folytatódik!");
  EXPECT_EQ(screen.Text(10, 24, 56), "Unaloműző: \"rövidke\" elbeszélések");
  EXPECT_EQ(screen.Text(15, 24, 55), "Szájbőrpænk rovat (Brumo Inside)");
  EXPECT_EQ(screen.Text(19, 38, 41), "End.");
  // The bar on the first entry: columns 22 to 59, background 5 (the mask).
  EXPECT_EQ(shell_test::HighlightedRow(screen, kTopMenu), 8);
  EXPECT_EQ(screen.Attr(8, 21), 0);
  EXPECT_EQ(screen.Attr(8, 22), 0x50);
  EXPECT_EQ(screen.Attr(8, 38), 0x5A);  // "B", capital 10
  EXPECT_EQ(screen.Attr(8, 39), 0x52);  // "e", lower case 2
  EXPECT_EQ(screen.Attr(8, 59), 0x50);
  EXPECT_EQ(screen.Attr(8, 60), 0);
  EXPECT_EQ(screen.Attr(9, 25), 10);  // "A" of the next entry, not highlighted
  // Around the box the backdrop is untouched.
  EXPECT_TRUE(shell_test::OnlyBoxOnCaptionBackdrop(screen, kTopMenu));
}

TEST(MenuScreen, SettingsMenuCentredAndLeftAligned) {
  // Into the settings menu; then "Balra igazítás" in the alignment menu.
  const std::string to_settings = "Up Up Enter";
  test::ScratchDir centred_dir, left_dir;
  Screen centred = RunAndDump(centred_dir, to_settings);
  Screen left = RunAndDump(left_dir, to_settings + " Enter Down Enter");
  ExpectFrame(centred, kSettingsMenu);
  ExpectFrame(left, kSettingsMenu);
  struct Case {
    int row;
    const char* title;
    int centred_column;
  };
  const Case cases[] = {
      {10, "Szövegigazítás", 33},
      {11, "Színbeállítás", 34},
      {12, "Háttér", 37},
      {13, "Beállítások elmentése", 30},
      {14, "Beállítások betöltése", 30},
      {15, "Alapbeállítások", 33},
      {16, "Vissza", 37},
  };
  for (const Case& c : cases) {
    std::string bytes;
    platform::Utf8ToCodePage(c.title, bytes);
    int length = static_cast<int>(bytes.size());
    EXPECT_EQ(centred.Text(c.row, c.centred_column, c.centred_column + length - 1), c.title);
    EXPECT_EQ(centred.Char(c.row, c.centred_column - 1), U' ') << c.title;
    EXPECT_EQ(left.Text(c.row, 30, 30 + length - 1), c.title);
  }
  // The bar: columns 29 to 52 (m is odd: two blank columns after it).
  for (const Screen* screen : {&centred, &left}) {
    EXPECT_EQ(shell_test::HighlightedRow(*screen, kSettingsMenu), 10);
    EXPECT_EQ(screen->Attr(10, 28), 0);
    EXPECT_EQ(screen->Attr(10, 29), 0x50);
    EXPECT_EQ(screen->Attr(10, 52), 0x50);
    EXPECT_EQ(screen->Attr(10, 53), 0);
  }
}

// In the monochrome scheme the bar changes only the blank cells (code 0):
// the letters of the entry keep their attribute.
TEST(MenuScreen, MonochromeHighlightLeavesLettersAlone) {
  test::ScratchDir dir;
  dir.Write("ZARA10.CFG", DefaultSettingsFile(1, 0));
  Screen screen = RunAndDump(dir, "Down");
  EXPECT_EQ(shell_test::HighlightedRow(screen, kTopMenu), 9);
  // "A zárt osztály mostani névsora" stands in columns 25 to 54; its blanks
  // are code 32, not 0, and keep their attribute too.
  for (int column = 22; column <= 59; ++column) {
    bool in_title = column >= 25 && column <= 54;
    int letter = column == 25 ? 15 : 7;
    EXPECT_EQ(screen.Attr(9, column), in_title ? letter : 0x70) << column;
  }
  EXPECT_EQ(screen.Attr(8, 22), 0);
  EXPECT_EQ(screen.Attr(1, 1), 15);
  EXPECT_EQ(screen.Attr(kTopMenu.top, kTopMenu.left), 15);
}

TEST(MenuScreen, PatternBackdrop) {
  test::ScratchDir dir;
  // Settings menu, "Háttér", "Minta".
  Screen screen = RunAndDump(dir, "Up Up Enter Down Down Enter Down Enter");
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool in_box = row >= kSettingsMenu.top && row <= kSettingsMenu.bottom &&
                    column >= kSettingsMenu.left && column <= kSettingsMenu.right;
      if (in_box) continue;
      ASSERT_EQ(screen.Char(row, column), U'░') << row << "," << column;
      ASSERT_EQ(screen.Attr(row, column), 9) << row << "," << column;
    }
  }
  ExpectFrame(screen, kSettingsMenu);
  EXPECT_EQ(shell_test::HighlightedRow(screen, kSettingsMenu), 12);  // "Háttér" remembered
}

}  // namespace
