// The program says what is wrong, and what is right: a wrong issue
// directory warns in one line (the reader still starts), a clean issue
// passes check with one line, and a terminal that cannot show the screen
// points to one that can.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.h"
#ifdef TERMINAL_PROBE  // a build with the terminal frontend
#include "terminal/pty_session.h"
#endif

namespace {

const std::string kSampleIssue = std::string(ZARA10_BUILD_DIR) + "/sample-issue";

TEST(SayWhatIsWrong, IssueDirectoryWithNeitherDatNorGfxWarnsInOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;
    bool warns;
  } cases[] = {
      {"empty", {}, true},
      {"other folders", {"docs", "DATA"}, true},
      {"DAT only", {"DAT"}, false},
      {"gfx in lower case only", {"gfx"}, false},
  };
  for (const Case& c : cases) {
    test::ScratchDir issue;
    for (const std::string& folder : c.folders) std::filesystem::create_directory(issue / folder);
    test::RunResult run = test::RunReader(issue, "'S' 'N' screen s.txt Esc");
    EXPECT_EQ(run.exit_code, 0) << c.name << run.err;
    EXPECT_TRUE(issue.Exists("s.txt")) << c.name;  // it started all the same
    std::string warning = "zara10: warning: '" + issue.path() +
                          "' holds neither DAT\\ nor GFX\\; no article or picture will open\n";
    EXPECT_EQ(run.err, c.warns ? warning : "") << c.name;
  }
}

TEST(SayWhatIsWrong, CheckEndsWithAnOkLineWhenTheIssueIsClean) {
  test::RunResult clean = test::RunTool({"check", kSampleIssue});
  EXPECT_EQ(clean.exit_code, 0) << clean.err;
  EXPECT_EQ(clean.out, "ok: 40 articles, 17 pictures\n");
  test::ScratchDir broken;
  std::filesystem::copy(kSampleIssue, broken.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(broken / "GFX/FEJ.PCX");
  test::RunResult found = test::RunTool({"check", broken.path()});
  EXPECT_EQ(found.exit_code, 1);
  EXPECT_NE(found.out.find("GFX\\FEJ.PCX"), std::string::npos) << found.out;
  EXPECT_EQ(found.out.find("ok:"), std::string::npos) << found.out;
}

#ifdef TERMINAL_PROBE
// TERM=dumb (an editor's shell buffer): the message points to a terminal
// emulator or a window, not to headless scripts, whether the terminal was
// asked for or chosen at a terminal.
TEST(SayWhatIsWrong, DumbTerminalPointsToARealOneOrAWindow) {
  test::ScratchDir issue;
  test::RunResult asked =
      test::RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=dumb",
                        test::ReaderBinary(), "--frontend=term", "--issue=" + issue.path()});
  test::PtySession chosen({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=dumb",
                           test::ReaderBinary(), "--issue=" + issue.path()},
                          test::PtyTerminal{});
  EXPECT_EQ(chosen.WaitExit(), 2);
  for (const std::string& said : {asked.err, chosen.output()}) {
    EXPECT_NE(said.find("the terminal (TERM=dumb) cannot place the cursor; start zara10 in a "
                        "terminal emulator"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("--frontend=window"), std::string::npos) << said;
    EXPECT_EQ(said.find("headless"), std::string::npos) << said;
  }
  EXPECT_EQ(asked.exit_code, 2);
  // No TERM at all is said as such.
  test::RunResult unset =
      test::RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "TERM",
                        test::ReaderBinary(), "--frontend=term", "--issue=" + issue.path()});
  EXPECT_EQ(unset.exit_code, 2);
  EXPECT_NE(unset.err.find("TERM is not set"), std::string::npos) << unset.err;
}
#endif

}  // namespace
