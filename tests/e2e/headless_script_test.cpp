// The reader itself under the headless frontend: how a script starts and
// ends it.
#include <gtest/gtest.h>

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

TEST(HeadlessReader, LostDumpStillShutsDownButFails) {
  test::ScratchDir issue;
  issue.Write("taken/file", "");
  test::RunResult run = test::RunReader(issue, "'s' 'n' screen taken Esc");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot write taken: Is a directory"), std::string::npos) << run.err;
  EXPECT_TRUE(issue.Exists("ZARA10.KJL"));
}

}  // namespace
