// Start-up of the whole reader: which questions are asked, what the
// switches and the settings file decide, and what the bookmark file holds
// afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/shell_support.h"
#include "support/harness.h"

namespace {

using shell_test::DefaultSettingsFile;
using shell_test::Dump;
using shell_test::ReadScreen;
using shell_test::Screen;

const std::string kDisplayQuestion = "  Mono vagy Színes mód? ";
const std::string kPictureQuestion = "  VGA vagy nem? ";
const std::string kTitleBar = std::string(33, ' ') + "Kvarn Ultra X." + std::string(33, ' ');
// From the top menu: into the settings menu, then "Beállítások elmentése".
const std::string kSaveSettings = " Up Up Enter Down Down Down Enter ";

enum class First { DisplayQuestion, PictureQuestion, Menu };

First FirstScreen(const Screen& screen) {
  if (screen.Text(2, 1, 24) == kDisplayQuestion) return First::DisplayQuestion;
  if (screen.Text(2, 1, 16) == kPictureQuestion) return First::PictureQuestion;
  EXPECT_EQ(screen.Text(1), kTitleBar);
  return First::Menu;
}

// A settings file unlike either default scheme: monochrome, left-aligned,
// pattern backdrop, no pictures.
std::string StoredSettings() {
  std::string bytes(267, '\0');
  for (int i = 0; i < 262; ++i) bytes[i] = static_cast<char>((i * 7 + 1) & 0x7F);
  bytes[262] = 1;
  bytes[263] = 3;
  bytes[264] = 2;
  bytes[265] = 2;
  bytes[266] = 0;
  return bytes;
}

TEST(ShellStartup, QuestionsSwitchesAndSettingsFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool settings_file;
    std::string answers;
    First first;
    int scheme, pictures;  // as saved afterwards
  };
  const Case cases[] = {
      {"complete file, switches ignored", {"S", "V"}, true, "", First::Menu, 1, 0},
      {"no file, no parameters", {}, false, "'M' 'N'", First::DisplayQuestion, 1, 0},
      {"m", {"m"}, false, "'N'", First::PictureQuestion, 1, 0},
      {"S N", {"S", "N"}, false, "", First::Menu, 0, 0},
      {"M S: the later wins", {"M", "S"}, false, "'n'", First::PictureQuestion, 0, 0},
      {"Mono counts as M", {"Mono"}, false, "'N'", First::PictureQuestion, 1, 0},
      {"x counts as nothing", {"x"}, false, "'s' 'N'", First::DisplayQuestion, 0, 0},
      {"/m counts as nothing", {"/m"}, false, "'S' 'N'", First::DisplayQuestion, 0, 0},
      {"other keys ignored",
       {},
       false,
       "'x' Enter '1' Esc 'm' 'q' 'n'",
       First::DisplayQuestion,
       1,
       0},
      {"Right arrow answers M", {}, false, "Right 'N'", First::DisplayQuestion, 1, 0},
      {"Del answers S", {}, false, "Del 'N'", First::DisplayQuestion, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    if (c.settings_file) dir.Write("ZARA10.CFG", StoredSettings());
    test::RunResult run =
        test::RunReader(dir, Dump("first") + c.answers + kSaveSettings + "quit", c.args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(FirstScreen(ReadScreen(dir, "first")), c.first);
    std::string saved = dir.Read("ZARA10.CFG");
    ASSERT_EQ(saved.size(), 267u);
    EXPECT_EQ(saved[262], c.scheme);
    EXPECT_EQ(saved[266], c.pictures);
    if (c.settings_file) {
      EXPECT_EQ(saved, StoredSettings());
    } else {
      // The defaults were applied before any answer, in the colour scheme.
      std::string colour = DefaultSettingsFile(0, 0);
      EXPECT_EQ(saved.substr(0, 262), colour.substr(0, 262));
      EXPECT_EQ(saved.substr(263, 3), colour.substr(263, 3));
    }
  }
}

TEST(ShellStartup, BothQuestionsStandOnTheirOwnLines) {
  test::ScratchDir dir;
  test::RunResult run = test::RunReader(dir, "'M'" + Dump("second") + "'N' quit");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Screen screen = ReadScreen(dir, "second");
  EXPECT_EQ(screen.Text(2), kDisplayQuestion + std::string(56, ' '));
  EXPECT_EQ(screen.Text(3), kPictureQuestion + std::string(64, ' '));
  EXPECT_EQ(screen.Text(1), std::string(80, ' '));
}

// Each length of the settings file, loaded at start: complete files decide
// everything, shorter ones lead to the questions (answered S N here) and
// keep what the rules keep.
TEST(ShellStartup, SettingsFileLengths) {
  const std::string stored = StoredSettings();
  std::string colour = DefaultSettingsFile(0, 0);
  std::string mono_answered_colour = DefaultSettingsFile(1, 0);
  mono_answered_colour[262] = 0;
  std::string kept = stored;
  kept[262] = 0;
  struct Case {
    int length;
    First first;
    std::string saved;
  };
  const Case cases[] = {
      {0, First::DisplayQuestion, colour},
      {262, First::DisplayQuestion, colour},
      {263, First::DisplayQuestion, mono_answered_colour},
      {266, First::DisplayQuestion, kept},
      {267, First::Menu, stored},
      {300, First::Menu, stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    test::ScratchDir dir;
    std::string bytes = stored;
    bytes.resize(static_cast<size_t>(c.length), '\x11');
    dir.Write("ZARA10.CFG", bytes);
    test::RunResult run = test::RunReader(dir, Dump("first") + "'S' 'N'" + kSaveSettings + "quit");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(FirstScreen(ReadScreen(dir, "first")), c.first);
    EXPECT_EQ(dir.Read("ZARA10.CFG"), c.saved);
  }
}

TEST(ShellStartup, SavedFileDecidesTheNextStart) {
  test::ScratchDir dir;
  ASSERT_EQ(test::RunReader(dir, "'M' 'N'" + kSaveSettings + "Esc Esc").exit_code, 0);
  test::RunResult run = test::RunReader(dir, Dump("next") + "Esc", {"S", "V"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Screen next = ReadScreen(dir, "next");
  EXPECT_EQ(FirstScreen(next), First::Menu);
  // Monochrome highlight: the blank cells of the bar change, the letters not.
  EXPECT_EQ(next.Attr(8, 22), 0x50);
  EXPECT_EQ(next.Attr(8, 38), 10);
}

TEST(ShellStartup, BookmarkFileLengths) {
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty.push_back(static_cast<char>(200 - i));
  struct Case {
    int length;  // -1: none
    std::string saved;
  };
  const Case cases[] = {
      {-1, std::string(50, '\0')},
      {49, std::string(50, '\0')},
      {60, sixty.substr(0, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    test::ScratchDir dir;
    if (c.length >= 0) dir.Write("ZARA10.KJL", sixty.substr(0, static_cast<size_t>(c.length)));
    ASSERT_EQ(test::RunReader(dir, "Esc", shell_test::kColourNoPictures).exit_code, 0);
    EXPECT_EQ(dir.Read("ZARA10.KJL"), c.saved);
  }
}

// On a monochrome adapter the probe finds the console's text in B000h, and
// the menus are drawn there.
TEST(ShellStartup, MonochromeAdapterGetsTheMenus) {
  test::ScratchDir dir;
  test::RunResult run = test::RunReader(dir, Dump("first") + "quit", {"--adapter=mono", "S", "N"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Screen screen = ReadScreen(dir, "first");
  EXPECT_EQ(FirstScreen(screen), First::Menu);
  EXPECT_EQ(screen.Char(6, 20), U'┌');
  EXPECT_EQ(screen.Text(8, 38, 42), "Begin");
}

// A quit request while an article is open (here: the end of the script)
// still ends the run the normal way: the bookmark just set is saved.
TEST(ShellStartup, QuitInsideAnArticleKeepsItsBookmark) {
  test::ScratchDir dir;
  test::RunResult run = test::RunReader(dir, "Enter Ctrl-F2", shell_test::kColourNoPictures);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string expected(50, '\0');
  expected.replace(5, 5, std::string("\x01\x01\x00\x00\x00", 5));  // slot 2: "Begin", line 1
  EXPECT_EQ(dir.Read("ZARA10.KJL"), expected);
}

// A quit before the bookmarks have been read must not replace them with
// ten empty slots.
TEST(ShellStartup, QuitAtAQuestionKeepsTheBookmarkFile) {
  test::ScratchDir dir;
  const std::string bookmarks(50, '\x05');
  dir.Write("ZARA10.KJL", bookmarks);
  test::RunResult run = test::RunReader(dir, "quit");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read("ZARA10.KJL"), bookmarks);
  EXPECT_FALSE(dir.Exists("ZARA10.CFG"));
}

}  // namespace
