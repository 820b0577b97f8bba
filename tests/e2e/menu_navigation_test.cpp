// Moving through the menus with the keyboard and the mouse, leaving them,
// and jumping to bookmarks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/shell_support.h"
#include "support/harness.h"

namespace {

using shell_test::Box;
using shell_test::Dump;
using shell_test::HighlightedRow;
using shell_test::kColourNoPictures;
using shell_test::ReadScreen;
using shell_test::Screen;
using shell_test::Times;

constexpr Box kTopMenu = {20, 61, 6, 21};
constexpr Box kSettingsMenu = {27, 54, 8, 18};

// The box of each group's menu (left, right, top, bottom): centred on its
// longest title and its number of entries.
const std::map<int, Box> kGroupBoxes = {
    {2, {20, 61, 8, 19}},  {3, {25, 56, 9, 18}},   {4, {24, 57, 10, 17}},  {5, {18, 63, 9, 17}},
    {6, {24, 57, 9, 17}},  {7, {14, 67, 7, 19}},   {8, {21, 60, 10, 17}},  {9, {22, 59, 7, 20}},
    {10, {27, 54, 8, 18}}, {17, {30, 51, 11, 16}}, {18, {34, 47, 11, 16}},
};

Box BoxOf(int group) {
  return kGroupBoxes.at(group);
}

bool ShowsBox(const Screen& screen, const Box& box) {
  return screen.Char(box.top, box.left) == U'┌' && screen.Char(box.bottom, box.right) == U'╝';
}

// The entry of `position` in a box is on row top + position + 1.
int RowOf(const Box& box, int position) {
  return box.top + position + 1;
}

test::RunResult RunScript(test::ScratchDir& dir, const std::string& script) {
  test::RunResult run = test::RunReader(dir, script, kColourNoPictures);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run;
}

TEST(MenuNavigation, UpDownWrapAndHomeEnd) {
  test::ScratchDir dir;
  RunScript(dir, "Up" + Dump("up") + "Down" + Dump("down") + "End" + Dump("end") + "Up Up" +
                     Dump("up2") + "Home" + Dump("home") + "Down Down Down" + Dump("down3"));
  const struct {
    const char* dump;
    int position;
  } cases[] = {{"up", 12}, {"down", 1}, {"end", 12}, {"up2", 10}, {"home", 1}, {"down3", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(HighlightedRow(ReadScreen(dir, c.dump), kTopMenu), RowOf(kTopMenu, c.position))
        << c.dump;
  }
}

TEST(MenuNavigation, KeysWithoutAMeaningChangeNothing) {
  test::ScratchDir dir;
  RunScript(dir, "Down" + Dump("before") +
                     "Ctrl-F1 Ctrl-F10 PgUp PgDn Left Right Ins F1 'abc' Space Tab Backspace '7' "
                     "Alt-F1 Alt-F10" +
                     Dump("after"));
  shell_test::ExpectSameScreen(dir, "before", "after");
}

// Every submenu of the top menu opens on its first line; "Vissza" and Esc
// lead back to the top menu, which remembers the line it was left on.
TEST(MenuNavigation, EverySubmenuAndBackAgain) {
  std::string script;
  for (int group = 2; group <= 10; ++group) {
    std::string g = std::to_string(group);
    script += "Home" + Times(group, "Down") + "Enter" + Dump("in" + g) + "End Enter" +
              Dump("back" + g) + "Enter Esc" + Dump("esc" + g);
  }
  test::ScratchDir dir;
  RunScript(dir, script);
  for (int group = 2; group <= 10; ++group) {
    SCOPED_TRACE(group);
    std::string g = std::to_string(group);
    Box box = BoxOf(group);
    Screen in = ReadScreen(dir, "in" + g);
    EXPECT_TRUE(ShowsBox(in, box));
    EXPECT_EQ(HighlightedRow(in, box), RowOf(box, 1));
    for (const char* back : {"back", "esc"}) {
      Screen top = ReadScreen(dir, back + g);
      EXPECT_TRUE(ShowsBox(top, kTopMenu)) << back;
      EXPECT_EQ(HighlightedRow(top, kTopMenu), RowOf(kTopMenu, group + 1)) << back;
    }
  }
}

TEST(MenuNavigation, EachGroupRemembersItsLine) {
  test::ScratchDir dir;
  // Group 7 (8th line): down to its third line, out with Esc, back in.
  RunScript(dir, Times(7, "Down") + "Enter Down Down Esc Up Down Enter" + Dump("again"));
  Box box = BoxOf(7);
  Screen again = ReadScreen(dir, "again");
  EXPECT_TRUE(ShowsBox(again, box));
  EXPECT_EQ(HighlightedRow(again, box), RowOf(box, 3));
}

TEST(MenuNavigation, EscFromTheSettingsSubmenusLeadsToSettings) {
  test::ScratchDir dir;
  RunScript(dir, "Up Up Enter Enter" + Dump("align") + "Esc" + Dump("from17") + "Down Down Enter" +
                     Dump("backdrop") + "Esc" + Dump("from18") + "Esc" + Dump("top"));
  EXPECT_TRUE(ShowsBox(ReadScreen(dir, "align"), BoxOf(17)));
  EXPECT_TRUE(ShowsBox(ReadScreen(dir, "backdrop"), BoxOf(18)));
  for (const char* dump : {"from17", "from18"}) {
    Screen screen = ReadScreen(dir, dump);
    EXPECT_TRUE(ShowsBox(screen, kSettingsMenu)) << dump;
  }
  EXPECT_EQ(HighlightedRow(ReadScreen(dir, "from18"), kSettingsMenu), RowOf(kSettingsMenu, 3));
  EXPECT_TRUE(ShowsBox(ReadScreen(dir, "top"), kTopMenu));
}

// "End." and Esc in the top menu end the program at once (no later dump is
// made) with exit code 0, and the bookmarks are written.
TEST(MenuNavigation, EndAndEscInTheTopMenuQuit) {
  for (const char* keys : {"End Enter", "Esc", "Down Down Esc"}) {
    SCOPED_TRACE(keys);
    test::ScratchDir dir;
    RunScript(dir, std::string(keys) + Dump("after"));
    EXPECT_FALSE(dir.Exists("after.txt"));
    EXPECT_EQ(dir.Read("ZARA10.KJL"), std::string(50, '\0'));
  }
}

TEST(MenuNavigation, LeftClickOnAnEntryBarSelectsIt) {
  // Columns 22 and 59 are the ends of the bar; row 10 is the third entry.
  for (int column : {22, 40, 59}) {
    SCOPED_TRACE(column);
    test::ScratchDir dir;
    RunScript(dir,
              "click " + std::to_string(column) + " 10" + Dump("group2") + "Esc" + Dump("top"));
    EXPECT_TRUE(ShowsBox(ReadScreen(dir, "group2"), BoxOf(2)));
    EXPECT_EQ(HighlightedRow(ReadScreen(dir, "top"), kTopMenu), 10);
  }
}

TEST(MenuNavigation, LeftClicksBesideTheBarsDoNothing) {
  test::ScratchDir dir;
  // The frame, the blank first and last interior rows, the first and last
  // interior columns, and the backdrop.
  RunScript(dir, Dump("before") +
                     "click 20 10 click 61 10 click 30 6 click 30 7 click 30 20 click 30 21 "
                     "click 21 10 click 60 10 click 5 5 click 40 1 hold 20 12 3" +
                     Dump("after"));
  shell_test::ExpectSameScreen(dir, "before", "after");
}

TEST(MenuNavigation, RightClickIsEscExceptInTheTopMenu) {
  test::ScratchDir dir;
  RunScript(dir, Dump("before") + "rclick 40 10" + Dump("top") + "Down Down Enter" +
                     Dump("group2") + "rclick 1 1" + Dump("back"));
  shell_test::ExpectSameScreen(dir, "before", "top");
  EXPECT_TRUE(ShowsBox(ReadScreen(dir, "group2"), BoxOf(2)));
  Screen back = ReadScreen(dir, "back");
  EXPECT_TRUE(ShowsBox(back, kTopMenu));
  EXPECT_EQ(HighlightedRow(back, kTopMenu), RowOf(kTopMenu, 3));
}

std::string Slot(uint8_t entry, int32_t top_line) {
  std::string bytes(1, static_cast<char>(entry));
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>(static_cast<uint32_t>(top_line) >> (8 * i)));
  return bytes;
}

// Slot 3 names "Beállítások elmentése" of the settings menu: no article, but
// the menu switches to its group with the entry highlighted. Slots above the
// catalogue or on an empty record are left alone like empty slots.
TEST(MenuNavigation, BookmarkJumpSwitchesGroupAndHighlights) {
  test::ScratchDir dir;
  std::string bookmarks = Slot(0, 0) + Slot(150, 1) + Slot(89, 7) + Slot(12, 1) + Slot(255, 3);
  bookmarks += std::string(25, '\0');
  dir.Write("ZARA10.KJL", bookmarks);
  RunScript(dir, Dump("before") + "Alt-F1 Alt-F2 Alt-F4 Alt-F5 Alt-F9" + Dump("ignored") +
                     "Alt-F3" + Dump("jumped") + "Esc" + Dump("top"));
  shell_test::ExpectSameScreen(dir, "before", "ignored");
  Screen jumped = ReadScreen(dir, "jumped");
  EXPECT_TRUE(ShowsBox(jumped, kSettingsMenu));
  EXPECT_EQ(HighlightedRow(jumped, kSettingsMenu), RowOf(kSettingsMenu, 4));
  // Esc went from the settings menu to the top menu, which kept its line.
  Screen top = ReadScreen(dir, "top");
  EXPECT_TRUE(ShowsBox(top, kTopMenu));
  EXPECT_EQ(HighlightedRow(top, kTopMenu), RowOf(kTopMenu, 1));
  EXPECT_EQ(dir.Read("ZARA10.KJL"), bookmarks);
}

// Slot 2 names "Keeper 3. - Velund" (group 6): the article opens with the
// entry's title, and leaving it shows group 6 with that entry highlighted.
TEST(MenuNavigation, BookmarkJumpOpensTheArticle) {
  test::ScratchDir dir;
  dir.Write("ZARA10.KJL", Slot(0, 0) + Slot(51, 1) + std::string(40, '\0'));
  RunScript(dir, "Alt-F2" + Dump("article") + "Esc" + Dump("group6"));
  Screen article = ReadScreen(dir, "article");
  EXPECT_EQ(article.Text(1, 62, 80), "Keeper 3. - Velund ");
  Box box = BoxOf(6);
  Screen group6 = ReadScreen(dir, "group6");
  EXPECT_TRUE(ShowsBox(group6, box));
  EXPECT_EQ(HighlightedRow(group6, box), RowOf(box, 2));
}

}  // namespace
