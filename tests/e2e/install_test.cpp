// The installed program: `cmake --install` into a temporary prefix, then
// zara10 from there in an empty directory opens the installed sample issue
// and keeps its state under XDG_STATE_HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.h"

namespace {

TEST(Install, InstalledReaderOpensSampleIssueAndKeepsStateInXdgStateHome) {
  test::ScratchDir prefix, work, state;
  test::RunResult install =
      test::RunProgram({ZARA10_CMAKE, "--install", ZARA10_BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  for (const char* file :
       {"bin/zara10", "bin/zara10-tool", "share/man/man1/zara10.1", "share/man/man1/zara10-tool.1",
        "share/zara10/issue/DAT/BEVEZET.DAT", "share/zara10/issue/GFX/LOG.PCX"}) {
    EXPECT_TRUE(prefix.Exists(file)) << file;
  }

  // Begin, a bookmark in slot 1 at the second line, out, and End.
  work.Write("script.txt", "'S' 'N' Enter Down Ctrl-F1 screen begin.txt Esc Esc");
  test::RunResult run =
      test::RunProgram({"/usr/bin/env", "XDG_STATE_HOME=" + state.path(), prefix / "bin/zara10",
                        "--frontend=headless", "--script=script.txt"},
                       "", work.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(work.Read("begin.txt").find("Kvarn Ultra X."), std::string::npos);
  EXPECT_NE(work.Read("begin.txt").find("Begin"), std::string::npos);

  std::string bookmarks = state.Read("zara10/ZARA10.KJL");
  ASSERT_EQ(bookmarks.size(), 50u);
  EXPECT_EQ(bookmarks[0], 1) << "slot 1 names the entry Begin";
  EXPECT_EQ(bookmarks[1], 2) << "at line 2";
  EXPECT_FALSE(work.Exists("ZARA10.KJL")) << "nothing is written where the program was started";
  EXPECT_FALSE(prefix.Exists("share/zara10/issue/ZARA10.KJL"));
}

}  // namespace

namespace {

// The Debian package holds the programs, the manual pages and the issue.
TEST(Install, CpackMakesADebWithEverythingInstalled) {
  test::ScratchDir out;
  std::string cpack = std::string(ZARA10_CMAKE);
  cpack = cpack.substr(0, cpack.rfind('/') + 1) + "cpack";
  test::RunResult made = test::RunProgram(
      {cpack, "--config", std::string(ZARA10_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  test::RunResult listing =
      test::RunProgram({"/usr/bin/dpkg-deb", "-c", out / "zara10_0.1.0_amd64.deb"});
  ASSERT_EQ(listing.exit_code, 0) << listing.err;
  for (const char* file :
       {"./usr/bin/zara10", "./usr/bin/zara10-tool", "./usr/share/man/man1/zara10.1",
        "./usr/share/zara10/issue/DAT/BEVEZET.DAT", "./usr/share/zara10/issue/GFX/LOG.PCX"}) {
    EXPECT_NE(listing.out.find(file), std::string::npos) << file;
  }
}

}  // namespace
