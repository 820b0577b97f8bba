// The entries of the settings menu and the picture entries, carried out by
// the shell's main loop.
#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_support.h"
#include "support/harness.h"

namespace {

using shell_test::DefaultSettingsFile;
using shell_test::Dump;
using shell_test::ExpectSameScreen;
using shell_test::kColourNoPictures;
using shell_test::ReadScreen;
using shell_test::Screen;
using shell_test::Times;

const std::string kToSettings = " Up Up Enter ";
constexpr shell_test::Box kSettingsBox = {27, 54, 8, 18};

bool ShowsSettingsMenu(const Screen& screen) {
  return screen.Char(8, 27) == U'┌' && screen.Char(18, 54) == U'╝' &&
         screen.Text(16, 37, 42) == "Vissza";
}

// Saving draws nothing; alignment and backdrop choices return to the
// settings menu, and a second save writes them with the rest of the state.
TEST(ShellSettingsEntries, SaveThenAlignmentAndBackdrop) {
  test::ScratchDir dir;
  test::RunResult run =
      test::RunReader(dir,
                      kToSettings + "Down Down Down Enter" + Dump("saved") + "Enter" +
                          Dump("resaved") + "Up Up Up Enter Down Enter" + Dump("aligned") +
                          "Down Down Enter Down Enter" + Dump("pattern") + "Down Enter quit",
                      kColourNoPictures);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Screen saved = ReadScreen(dir, "saved");
  EXPECT_EQ(saved.Char(12, 23), U'A');  // the top menu's remains are still there
  EXPECT_EQ(shell_test::HighlightedRow(saved, kSettingsBox), 13);
  ExpectSameScreen(dir, "saved", "resaved");

  Screen aligned = ReadScreen(dir, "aligned");
  EXPECT_EQ(aligned.Text(16, 30, 35), "Vissza");  // left-aligned now
  EXPECT_EQ(aligned.Char(8, 27), U'┌');
  EXPECT_EQ(shell_test::HighlightedRow(aligned, kSettingsBox), 10);
  Screen pattern = ReadScreen(dir, "pattern");
  EXPECT_EQ(pattern.Char(2, 1), U'░');
  EXPECT_EQ(pattern.Char(12, 23), U'░');  // the backdrop alone was redrawn
  EXPECT_EQ(pattern.Char(8, 27), U'┌');
  EXPECT_EQ(shell_test::HighlightedRow(pattern, kSettingsBox), 12);

  std::string expected = DefaultSettingsFile(0, 0);
  expected[264] = 2;
  expected[265] = 2;
  EXPECT_EQ(dir.Read("ZARA10.CFG"), expected);
  EXPECT_FALSE(dir.Exists("ZARA10.CF$"));
}

// "Alapbeállítások" and "Beállítások betöltése" redraw the screen with what
// they set.
TEST(ShellSettingsEntries, DefaultsAndLoadRedraw) {
  std::string stored = DefaultSettingsFile(1, 0);
  stored[260] = 0x1E;  // bar colour
  stored[261] = 0x0C;  // pattern colour
  stored[265] = 2;     // pattern backdrop
  test::ScratchDir dir;
  dir.Write("ZARA10.CFG", stored);
  test::RunResult run =
      test::RunReader(dir, kToSettings + Dump("start") + Times(5, "Down") + "Enter" +
                               Dump("defaults") + "Up Enter" + Dump("loaded"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Screen start = ReadScreen(dir, "start");
  EXPECT_EQ(start.Attr(1, 1), 0x1E);
  EXPECT_EQ(start.Char(2, 1), U'░');
  EXPECT_EQ(start.Attr(2, 1), 0x0C);

  Screen defaults = ReadScreen(dir, "defaults");  // monochrome defaults: caption backdrop
  EXPECT_TRUE(ShowsSettingsMenu(defaults));
  EXPECT_EQ(defaults.Attr(1, 1), 15);
  EXPECT_EQ(defaults.Text(2, 1, 14), "Kvarn Ultra X.");
  EXPECT_EQ(defaults.Attr(2, 1), 15);
  EXPECT_EQ(defaults.Attr(2, 2), 7);

  Screen loaded = ReadScreen(dir, "loaded");
  EXPECT_TRUE(ShowsSettingsMenu(loaded));
  EXPECT_EQ(loaded.Attr(1, 1), 0x1E);
  EXPECT_EQ(loaded.Char(2, 1), U'░');
  EXPECT_EQ(loaded.Attr(2, 1), 0x0C);
}

// After answering M on a first start the colour defaults are in force; the
// appearance editor is not run in the monochrome scheme, and the defaults
// entry then gives the monochrome scheme.
TEST(ShellSettingsEntries, MonochromeAfterAFirstStart) {
  test::ScratchDir dir;
  test::RunResult run =
      test::RunReader(dir, "'M' 'N'" + kToSettings + "Down" + Dump("before") + "Enter" +
                               Dump("editor") + Times(4, "Down") + "Enter" + Dump("defaults"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Screen before = ReadScreen(dir, "before");
  EXPECT_EQ(before.Attr(1, 1), 11);  // colour bar
  EXPECT_EQ(before.Attr(2, 1), 3);
  // Only redrawn: the settings menu alone on a fresh backdrop, same line.
  Screen editor = ReadScreen(dir, "editor");
  EXPECT_TRUE(shell_test::OnlyBoxOnCaptionBackdrop(editor, kSettingsBox));
  EXPECT_EQ(shell_test::HighlightedRow(editor, kSettingsBox), 11);
  EXPECT_EQ(editor.Text(11, 30, 53), before.Text(11, 30, 53));
  Screen defaults = ReadScreen(dir, "defaults");
  EXPECT_EQ(defaults.Attr(1, 1), 15);
  EXPECT_EQ(defaults.Attr(2, 1), 15);
  EXPECT_EQ(defaults.Attr(8, 27), 15);  // frames bright white
  EXPECT_EQ(defaults.Attr(15, 29), 0x70);
  EXPECT_TRUE(shell_test::OnlyBoxOnCaptionBackdrop(defaults, kSettingsBox));
}

// Without pictures a picture entry or the picture series only rebuilds the
// screen.
TEST(ShellSettingsEntries, PictureEntriesWithoutPictures) {
  test::ScratchDir dir;
  test::RunResult run =
      test::RunReader(dir,
                      Times(3, "Down") + "Enter" + Dump("one") + "Enter" + Dump("one_after") +
                          "End Up" + Dump("series") + "Enter" + Dump("series_after"),
                      kColourNoPictures);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const shell_test::Box group3 = {25, 56, 9, 18};
  Screen one = ReadScreen(dir, "one");
  EXPECT_EQ(one.Text(11, 30, 50), "Brumo : Combat Zone 1");
  EXPECT_FALSE(shell_test::OnlyBoxOnCaptionBackdrop(one, group3));  // top menu remains
  // Rebuilt: title bar, backdrop and the same menu with the same line.
  for (const char* after : {"one_after", "series_after"}) {
    Screen screen = ReadScreen(dir, after);
    EXPECT_TRUE(shell_test::OnlyBoxOnCaptionBackdrop(screen, group3)) << after;
    EXPECT_EQ(screen.Text(1, 34, 47), "Kvarn Ultra X.");
    EXPECT_EQ(screen.Text(11, 30, 50), "Brumo : Combat Zone 1");
  }
  EXPECT_EQ(shell_test::HighlightedRow(ReadScreen(dir, "one_after"), group3), 11);
  EXPECT_EQ(shell_test::HighlightedRow(ReadScreen(dir, "series_after"), group3), 15);
}

}  // namespace
