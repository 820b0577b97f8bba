// The reader itself under the headless frontend: how a script starts and
// ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/shell_support.h"
#include "support/harness.h"

namespace {

TEST(HeadlessReader, ScriptErrorStopsBeforeTheReaderStarts) {
  test::ScratchDir issue;
  test::RunResult run = test::RunReader(issue, "'s' 'n'\nscreen s.txt\nEntr\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "zara10: " + (issue / "script.txt") + ":3: unknown token 'Entr'\n");
  EXPECT_FALSE(issue.Exists("s.txt"));
  EXPECT_FALSE(issue.Exists("ZARA10.KJL"));  // nothing ran, nothing was written
}

TEST(HeadlessReader, EndOfScriptShutsDownCleanly) {
  test::ScratchDir issue;
  test::RunResult run = test::RunReader(issue, "'s' 'n' screen s.txt");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(test::ScreenLines(issue.Read("s.txt"))[0].find("Kvarn Ultra"), std::string::npos);
  EXPECT_TRUE(issue.Exists("ZARA10.KJL"));  // the shutdown saved the bookmarks
}

// The attrs dump as the reading guide gives it: 25 lines of 160 upper-case hex
// digits (the title bar's light cyan on black is 0B).
TEST(HeadlessReader, AttrsDumpIsUpperCaseHex) {
  test::ScratchDir issue;
  ASSERT_EQ(test::RunReader(issue, "'s' 'n' attrs a.txt").exit_code, 0);
  std::vector<std::string> lines = test::ScreenLines(issue.Read("a.txt"));
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 160u);
    EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), std::string::npos) << line;
  }
  EXPECT_EQ(lines[0].substr(0, 2), "0B");
}

TEST(HeadlessReader, LostDumpStillShutsDownButFails) {
  test::ScratchDir issue;
  issue.Write("taken/file", "");
  test::RunResult run = test::RunReader(issue, "'s' 'n' screen taken Esc");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot write taken: Is a directory"), std::string::npos) << run.err;
  EXPECT_TRUE(issue.Exists("ZARA10.KJL"));
}

TEST(HeadlessReader, DumpAfterJoinedKeysShowsWhatAllOfThemLedTo) {
  // However many keys are joined, the dump after them is the screen that
  // the same keys typed one at a time lead to (a group of three once left
  // its Enter for the next token).
  const char* const kGroups[] = {
      "Down+Enter",    "Down+Down+Enter",           "Up+Up+Enter",
      "'x'+'x'+Enter", "Down+Down+Down+Down+Enter", "Down+Down+Down+Down+Down+Down+Enter"};
  for (const std::string joined : kGroups) {
    std::string apart = joined;
    for (char& c : apart) c = c == '+' ? ' ' : c;
    test::ScratchDir one, two;
    test::RunReader(one, shell_test::Dump("top") + joined + shell_test::Dump("d"),
                    shell_test::kColourNoPictures);
    test::RunReader(two, apart + shell_test::Dump("d"), shell_test::kColourNoPictures);
    EXPECT_EQ(one.Read("d.txt"), two.Read("d.txt")) << joined;
    EXPECT_EQ(one.Read("d.attrs"), two.Read("d.attrs")) << joined;
    EXPECT_NE(one.Read("d.txt"), one.Read("top.txt")) << joined << ": still the top menu";
  }
}

}  // namespace
