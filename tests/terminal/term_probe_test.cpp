// The terminal frontend on its own, in a real tmux: terminal_probe shows a
// screen of every code and attribute and logs the events it is given.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/harness.h"
#include "terminal/term_support.h"
#include "terminal/tmux.h"

namespace {

using test::Tmux;

using test::ReadWholeFile;
using test::ScreenLines;

std::string RightTrimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The probe in a tmux pane: the shell records the terminal's mode before
// and after, says how the probe ended, then stays for typing.
class ProbeSession {
 public:
  ProbeSession(int columns, int rows, const std::string& args = "",
               const std::string& options = "") {
    std::string command = "cd " + dir_.path() + " && stty -g > before; " +
                          "while [ ! -e go ]; do sleep 0.02; done; " + TERMINAL_PROBE +
                          " --log=log " + args +
                          "; status=$?; stty -g > after; echo exit=$status; PS1='$ ' exec sh";
    tmux_ = std::make_unique<Tmux>(columns, rows, command, options);
  }
  // Lets the probe start (after anything the test set up) and waits for it.
  void Start() {
    dir_.Write("go", "");
    EXPECT_TRUE(Tmux::WaitUntil([&] { return dir_.Read("log").find("pid") == 0; }));
    EXPECT_TRUE(tmux_->WaitForText("ABC"));  // the screen is drawn
  }
  std::vector<std::string> Log() const { return ScreenLines(dir_.Read("log")); }
  // Waits until the log has n lines after its first, and returns those.
  std::vector<std::string> Events(size_t n) const {
    Tmux::WaitUntil([&] { return Log().size() >= n + 1; });
    std::vector<std::string> log = Log();
    return std::vector<std::string>(log.begin() + (log.empty() ? 0 : 1), log.end());
  }
  int Pid() const { return std::stoi(Log().at(0).substr(4)); }
  bool Ended(const std::string& how) const { return tmux_->WaitForText("exit=" + how); }
  void ExpectTerminalRestored() const {
    EXPECT_EQ(dir_.Read("before"), dir_.Read("after")) << "terminal mode";
    EXPECT_EQ(tmux_->Display("#{alternate_on}"), "0");
    EXPECT_EQ(tmux_->Display("#{cursor_flag}"), "1");
    EXPECT_EQ(tmux_->Display("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
    EXPECT_EQ(tmux_->Display("#{wrap_flag}"), "1");
    // The shell gets lines again: echoed as typed, run on Enter.
    tmux_->SendLiteral("echo back-$((20+3))");
    tmux_->SendKeys({"Enter"});
    EXPECT_TRUE(tmux_->WaitForText("\nback-23"));
    EXPECT_NE(tmux_->ScreenText().find("echo back-$((20+3))"), std::string::npos);
  }
  Tmux& tmux() { return *tmux_; }
  const test::ScratchDir& dir() const { return dir_; }

 private:
  test::ScratchDir dir_;
  std::unique_ptr<Tmux> tmux_;
};

// Rows 1-8 of the probe's screen: the glyphs of codes 0-255, 32 a row.
std::vector<std::string> GlyphRows() {
  std::vector<std::string> rows;
  for (int row = 0; row < 8; ++row) {
    std::string codes;
    for (int code = row * 32; code < row * 32 + 32; ++code) codes += static_cast<char>(code);
    rows.push_back(RightTrimmed(platform::CodePageToUtf8(codes)));
  }
  return rows;
}

TEST(TermProbe, ShowsEveryCodeAsItsGlyph) {
  ProbeSession probe(80, 25);
  probe.Start();
  std::vector<std::string> screen = probe.tmux().Screen();
  ASSERT_GE(screen.size(), 8u);
  std::vector<std::string> glyphs = GlyphRows();
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(RightTrimmed(screen[row]), glyphs[row]) << "row " << row + 1;
  }
  // The probe's cursor: visible, row 20, column 5.
  EXPECT_EQ(probe.tmux().Display("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 4 19");
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

struct KeyCase {
  std::vector<std::string> keys;  // tmux key names; "-l" sends the next one literally
  std::string logged;
};

// Keys as tmux sends them for the terminal type it announces: the xterm
// forms with tmux-256color, the same sequences where the entry lacks them.
void ExpectKeys(const std::string& options) {
  const std::vector<KeyCase> cases = {
      {{"Up", "Down", "Left", "Right"}, "key 0 72|key 0 80|key 0 75|key 0 77"},
      {{"Home", "End", "PPage", "NPage", "IC", "DC"},
       "key 0 71|key 0 79|key 0 73|key 0 81|key 0 82|key 0 83"},
      {{"Enter", "Escape"}, "key 13 28|key 27 1"},
      {{"F1", "F5", "F10"}, "key 0 59|key 0 63|key 0 68"},
      {{"C-F1", "C-F3", "C-F10"}, "key 0 94|key 0 96|key 0 103"},
      {{"M-F1", "M-F3", "M-F10"}, "key 0 104|key 0 106|key 0 113"},
      {{"Escape", "F3"}, "key 0 106"},
      {{"-l", "aő"}, "key 97 30|key 147 0"},
      {{"C-c"}, "key 3 46 break"},
  };
  ProbeSession probe(80, 25, "", options);
  probe.Start();
  size_t seen = 0;
  for (const KeyCase& c : cases) {
    if (c.keys[0] == "-l") {
      probe.tmux().SendLiteral(c.keys[1]);
    } else {
      probe.tmux().SendKeys(c.keys);
    }
    size_t expected = 1 + std::count(c.logged.begin(), c.logged.end(), '|');
    std::vector<std::string> events = probe.Events(seen + expected);
    std::string got;
    for (size_t i = seen; i < events.size(); ++i) {
      std::string line = events[i];
      if (line.size() > 5 && line.ends_with(" more")) line.resize(line.size() - 5);
      got += (got.empty() ? "" : "|") + line;
    }
    EXPECT_EQ(got, c.logged) << options << " " << c.keys[0];
    seen = events.size();
  }
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

TEST(TermProbe, KeysUnderTmux256Color) {
  ExpectKeys("");
}
TEST(TermProbe, KeysUnderScreen256Color) {
  ExpectKeys("set -g default-terminal screen-256color");
}

TEST(TermProbe, ColoursBlinkAndTheMonochromeAdapter) {
  {
    ProbeSession probe(80, 25);
    probe.Start();
    std::vector<std::string> rows = ScreenLines(probe.tmux().ScreenWithColours());
    ASSERT_GE(rows.size(), 17u);
    EXPECT_NE(rows[9].find("\x1b[34mA"), std::string::npos) << "attribute 01h: blue";
    EXPECT_NE(rows[9].find("\x1b[93mA"), std::string::npos) << "attribute 0Eh: yellow";
    EXPECT_NE(rows[9].find("\x1b[44m"), std::string::npos) << "attribute 1xh: blue ground";
    EXPECT_NE(rows[13].find("\x1b[5m"), std::string::npos) << "attribute 8xh blinks";
    EXPECT_EQ(rows[9].substr(0, 1), "A") << "black on black is still drawn";
    probe.tmux().SendKeys({"q"});
  }
  {
    ProbeSession probe(80, 25, "--mono");
    probe.Start();
    std::vector<std::string> rows = ScreenLines(probe.tmux().ScreenWithColours());
    ASSERT_GE(rows.size(), 17u);
    EXPECT_NE(rows[9].find("\x1b[4m"), std::string::npos) << "attribute 01h: underlined";
    EXPECT_NE(rows[12].find("\x1b[30m\x1b[47mA"), std::string::npos) << "attribute 70h: inverse";
    EXPECT_EQ(rows[9].substr(0, 1), " ") << "attribute 00h: hidden";
    EXPECT_EQ(rows[9].find("\x1b[44m"), std::string::npos) << "no colours";
    probe.tmux().SendKeys({"q"});
  }
}

TEST(TermProbe, BellRings) {
  ProbeSession probe(80, 25);
  std::string record = probe.dir() / "output";
  probe.tmux().RecordOutput(record);
  probe.Start();
  probe.tmux().SendKeys({"b"});
  EXPECT_TRUE(
      Tmux::WaitUntil([&] { return ReadWholeFile(record).find('\a') != std::string::npos; }));
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

// A terminal that knows no mouse: no pointer, and no mouse reports asked for.
TEST(TermProbe, NoPointerWhereTheTerminalHasNoMouse) {
  ProbeSession probe(80, 25, "", "set -g default-terminal vt100");
  probe.Start();
  EXPECT_TRUE(probe.Log().at(0).ends_with("pointer 0"));
  EXPECT_EQ(probe.tmux().Display("#{mouse_any_flag}"), "0");
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

TEST(TermProbe, NormalEndRestoresTheTerminal) {
  ProbeSession probe(80, 25);
  probe.Start();
  EXPECT_EQ(probe.tmux().Display("#{alternate_on}#{mouse_sgr_flag}"), "11");
  probe.tmux().SendKeys({"q"});
  ASSERT_TRUE(probe.Ended("0"));
  probe.ExpectTerminalRestored();
}

TEST(TermProbe, QuitRequestRestoresTheTerminal) {
  ProbeSession probe(80, 25);
  probe.Start();
  kill(probe.Pid(), SIGTERM);
  ASSERT_TRUE(probe.Ended("0"));
  probe.ExpectTerminalRestored();
}

TEST(TermProbe, CrashStillRestoresTheTerminal) {
  ProbeSession probe(80, 25);
  probe.Start();
  probe.tmux().SendKeys({"c"});
  ASSERT_TRUE(probe.Ended("139"));  // killed by SIGSEGV
  probe.ExpectTerminalRestored();
}

TEST(TermProbe, SmallTerminalShowsANoticeUntilResized) {
  ProbeSession probe(60, 20);
  probe.dir().Write("go", "");
  ASSERT_TRUE(probe.tmux().WaitForText("Press Esc to quit"));
  // Wrapped to the width, with the size needed and the size now, and in
  // tmux what takes a row.
  std::vector<std::string> screen = probe.tmux().Screen();
  ASSERT_GE(screen.size(), 4u);
  EXPECT_EQ(RightTrimmed(screen[0]), "zara10 needs a terminal of at least 80×23; this one is");
  EXPECT_EQ(RightTrimmed(screen[1]), "60×20. tmux's status line takes a row (tmux set status off");
  EXPECT_EQ(RightTrimmed(screen[2]), "gives it back). Press Esc to quit, or make the terminal");
  EXPECT_EQ(RightTrimmed(screen[3]), "larger (80×25 shows every row).");
  probe.tmux().SendKeys({"x"});  // the program goes on underneath
  EXPECT_EQ(probe.Events(1).at(0), "key 120 45");
  probe.tmux().Resize(80, 25);
  ASSERT_TRUE(probe.tmux().WaitForText("ABC"));
  EXPECT_EQ(probe.tmux().Screen().at(2), GlyphRows()[2]);
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

TEST(TermProbe, CentredInALargerTerminalWithTheMouseInGridUnits) {
  ProbeSession probe(100, 31);
  probe.Start();
  EXPECT_EQ(probe.Log().at(0).substr(probe.Log().at(0).size() - 9), "pointer 1");
  // The grid starts at terminal row 4, column 11.
  EXPECT_EQ(probe.tmux().Screen().at(5), std::string(10, ' ') + GlyphRows()[2]);
  probe.tmux().SendLiteral("\x1b[<0;11;4M");    // press on the grid's first cell
  probe.tmux().SendLiteral("\x1b[<32;20;11M");  // drag to column 10, row 8
  probe.tmux().SendLiteral("\x1b[<0;20;11m");   // release
  probe.tmux().SendLiteral("\x1b[<2;200;1M");   // right button, far outside: nothing
  probe.tmux().SendLiteral("\x1b[<2;200;1m");
  probe.tmux().SendLiteral("\x1b[<2;90;4M");  // on the first row's last cell
  std::vector<std::string> events = probe.Events(4);
  for (std::string& line : events) {
    if (line.ends_with(" more")) line.resize(line.size() - 5);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"mouse 0 0 1", "mouse 72 56 1", "mouse 72 56 0",
                                              "mouse 632 0 2"}));
  // The pointer is an inverted cell: on the last cell of the first row,
  // attribute 00h shows as 77h.
  EXPECT_TRUE(Tmux::WaitUntil([&] {
    std::vector<std::string> rows = ScreenLines(probe.tmux().ScreenWithColours());
    return rows.size() > 3 && rows[3].find("\x1b[47m") != std::string::npos;
  }));
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

TEST(TermProbe, PictureAsAMosaicAndBackToText) {
  ProbeSession probe(80, 25);
  probe.Start();
  probe.tmux().SendKeys({"g"});
  ASSERT_TRUE(
      Tmux::WaitUntil([&] { return probe.tmux().ScreenText().find("ABC") == std::string::npos; }));
  std::string colours;
  Tmux::WaitUntil([&] {
    colours = probe.tmux().ScreenWithColours();
    return colours.find("38;2;") != std::string::npos || colours.find("38;5;") != std::string::npos;
  });
  EXPECT_TRUE(colours.find("38;2;") != std::string::npos ||
              colours.find("38;5;") != std::string::npos)
      << "the picture is drawn in colours";
  probe.tmux().SendKeys({"f", "t"});  // a fade, then text again
  ASSERT_TRUE(probe.tmux().WaitForText("ABC"));
  EXPECT_EQ(probe.tmux().Screen().at(2), GlyphRows()[2]);
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

// Real pixels when asked for (tmux itself shows neither, but passes on
// what the program writes), and text again afterwards.
TEST(TermProbe, PictureAsSixelsOrKittyGraphicsWhenAsked) {
  for (const auto& [mode, start] : {std::pair{"sixel", "\x1bP"}, std::pair{"kitty", "\x1b_Ga=T"}}) {
    ProbeSession probe(80, 25, std::string("--graphics=") + mode);
    std::string record = probe.dir() / "output";
    probe.tmux().RecordOutput(record);
    probe.Start();
    probe.tmux().SendKeys({"g"});
    // A copy for the lambda: clang 14 cannot capture a structured binding
    // (C++20 allows it).
    std::string marker = start;
    EXPECT_TRUE(Tmux::WaitUntil([&] {
      return ReadWholeFile(record).find(marker) != std::string::npos;
    })) << mode;
    probe.tmux().SendKeys({"t"});
    ASSERT_TRUE(probe.tmux().WaitForText("ABC")) << mode;
    probe.tmux().SendKeys({"q"});
    EXPECT_TRUE(probe.Ended("0"));
  }
}

// Everything the frontend writes is one of its own sequences or a glyph:
// no byte of the screen reaches the terminal as a control character.
TEST(TermProbe, WritesNoControlCharacterOfItsOwnData) {
  ProbeSession probe(80, 25);
  std::string record = probe.dir() / "output";
  probe.tmux().RecordOutput(record);
  probe.Start();
  probe.tmux().SendKeys({"Down", "m", "m"});
  probe.Events(3);
  probe.tmux().Run({"pipe-pane"});  // stop recording before the shell speaks
  std::string bytes = ReadWholeFile(record);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(test::StrayControls(bytes), "");
  probe.tmux().SendKeys({"q"});
  EXPECT_TRUE(probe.Ended("0"));
}

}  // namespace
