// The terminal frontend on terminals that tmux cannot imitate, played by
// the test on a pty: one that reports no pixel size but answers the xterm
// reports (as VTE does), one that answers nothing, and 80x24 terminals
// that take or ignore the request for one more row.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/harness.h"
#include "terminal/pty_session.h"

namespace {

using test::PtySession;
using test::PtyTerminal;

std::vector<std::string> Probe(const test::ScratchDir& dir, const std::string& graphics = "") {
  std::vector<std::string> argv = {TERMINAL_PROBE, "--log=" + (dir / "log")};
  if (!graphics.empty()) argv.push_back("--graphics=" + graphics);
  return argv;
}

// The picture's size in pixels from the raster attributes of its sixels.
bool SixelSize(const std::string& output, int& width, int& height) {
  std::smatch match;
  std::regex raster("\x1bP[0-9;]*q\"1;1;([0-9]+);([0-9]+)");
  if (!std::regex_search(output, match, raster)) return false;
  width = std::stoi(match[1]);
  height = std::stoi(match[2]);
  return true;
}

// VTE says 0x0 pixels through TIOCGWINSZ but answers the reports: the
// picture comes out 4:3 on its 8x17 cells, from either report.
TEST(PtyTerminal, PixelSizeFromTheReportsKeepsPicturesFourByThree) {
  for (bool cell_report : {true, false}) {
    SCOPED_TRACE(cell_report ? "cell size report" : "text area report");
    test::ScratchDir dir;
    PtyTerminal vte;
    vte.cell_width = 8;
    vte.cell_height = 17;
    vte.reports_cell = cell_report;
    vte.reports_area = !cell_report;
    vte.answers_attributes = true;
    PtySession session(Probe(dir, "sixel"), vte);
    ASSERT_TRUE(session.WaitFor("ABC"));
    session.Write("g");
    ASSERT_TRUE(session.WaitFor("\x1bP"));
    ASSERT_TRUE(session.WaitFor("\x1b\\", session.output().find("\x1bP")));
    int width = 0, height = 0;
    ASSERT_TRUE(SixelSize(session.output(), width, height));
    double ratio = static_cast<double>(width) / height;
    EXPECT_NEAR(ratio / (4.0 / 3.0), 1.0, 0.02) << width << "x" << height;
    session.Write("q");
    EXPECT_EQ(session.WaitExit(), 0);
  }
}

// A terminal that answers nothing holds the start back only briefly, and
// what was typed meanwhile reaches the program.
TEST(PtyTerminal, SilentTerminalStartsAndKeepsWhatWasTyped) {
  test::ScratchDir dir;
  PtySession session(Probe(dir), PtyTerminal{});
  ASSERT_TRUE(session.WaitFor("\x1b[16t\x1b[14t\x1b[c"));
  session.Write("x");  // while the frontend waits for answers
  ASSERT_TRUE(session.WaitFor("ABC", 0, 3000));
  EXPECT_TRUE(
      session.WaitUntil([&] { return dir.Read("log").find("key 120 45") != std::string::npos; }));
  session.Write("q");
  EXPECT_EQ(session.WaitExit(), 0);
}

// Under TERM=xterm (8 colours in terminfo, Debian's xterm by default) a
// terminal that tells bright red's colour gets the bright colours' own
// forms and no bold; one that does not gets bold, the only bright it may have.
TEST(PtyTerminal, BrightColoursAreBrightWhereTheTerminalHasThem) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answers" : "stays silent");
    test::ScratchDir dir;
    PtyTerminal xterm;
    xterm.term = "xterm";
    xterm.answers_attributes = true;
    xterm.answers_colours = answers;
    PtySession session(Probe(dir), xterm);
    ASSERT_TRUE(session.WaitFor("ABC"));
    ASSERT_TRUE(session.WaitUntil([&] { return dir.Read("log").find("pid") == 0; }));
    EXPECT_NE(session.output().find("\x1b]4;9;?"), std::string::npos);
    // An SGR parameter of 90-97 (a bright foreground) or 1 (bold).
    auto has_parameter = [&](const std::string& parameter) {
      return std::regex_search(session.output(),
                               std::regex("\x1b\\[(?:[0-9]+;)*" + parameter + "(?:;[0-9]+)*m"));
    };
    bool bright_forms = has_parameter("9[0-7]");
    bool bold = has_parameter("1");
    EXPECT_EQ(bright_forms, answers);
    EXPECT_EQ(bold, !answers);
    session.Write("q");
    EXPECT_EQ(session.WaitExit(), 0);
  }
}

// TERM=linux has no alternate screen: the last screen is cleared at the end
// in the terminal's own colours, not left in the reader's.
TEST(PtyTerminal, WithoutAnAlternateScreenTheEndClearsInPlainColours) {
  test::ScratchDir dir;
  PtyTerminal console;
  console.term = "linux";
  PtySession session(Probe(dir), console);
  ASSERT_TRUE(session.WaitFor("ABC"));
  size_t before_end = session.output().size();
  session.Write("q");
  EXPECT_EQ(session.WaitExit(), 0);
  std::string end = session.output().substr(before_end);
  size_t plain = end.rfind("\x1b[0m");
  ASSERT_NE(plain, std::string::npos) << end;
  EXPECT_NE(end.find("\x1b[2J", plain), std::string::npos) << end;
}

}  // namespace

namespace {

// At 80x24 the frontend asks for 80x25. A terminal that takes it shows all
// 25 rows and gets its old size back at the end; one that ignores it shows
// rows 2-25, with row 1 in the window title, which it puts back at the end.
TEST(PtyTerminal, EightyByTwentyFourAsksForOneMoreRow) {
  for (bool resizes : {true, false}) {
    SCOPED_TRACE(resizes ? "resizes" : "ignores the request");
    test::ScratchDir dir;
    PtyTerminal terminal;
    terminal.rows = 24;
    terminal.resizes = resizes;
    terminal.answers_attributes = true;
    PtySession session(Probe(dir), terminal);
    ASSERT_TRUE(session.WaitFor("ABC"));
    ASSERT_TRUE(session.WaitUntil([&] { return dir.Read("log").find("pid") == 0; }));
    EXPECT_NE(session.output().find("\x1b[8;25;80t"), std::string::npos);
    EXPECT_EQ(session.rows(), resizes ? 25 : 24);
    size_t before_end = session.output().size();
    session.Write("q");
    EXPECT_EQ(session.WaitExit(), 0);
    const std::string& output = session.output();
    // The cursor placed on row 25: only a 25-row screen has one.
    EXPECT_EQ(std::regex_search(output, std::regex("\x1b\\[25;[0-9]+H")), resizes);
    EXPECT_EQ(output.find("\x1b]2;") != std::string::npos, !resizes);
    std::string end = output.substr(before_end);
    EXPECT_EQ(end.find("\x1b[8;24;80t") != std::string::npos, resizes) << end;
    EXPECT_EQ(end.find("\x1b[23;0t") != std::string::npos, !resizes) << end;
  }
}

}  // namespace
