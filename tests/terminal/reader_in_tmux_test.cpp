// The real reader in a real tmux, driven with send-keys: at every step the
// terminal shows, cell for cell and colour for colour, the screen that the
// headless frontend dumps after the same keys; every way out gives the
// terminal back and leaves the same bookmark file.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/viewer_fixture.h"
#include "terminal/term_support.h"
#include "terminal/tmux.h"

namespace {

using test::Tmux;

struct Step {
  std::vector<std::string> keys;  // tmux key names; {"-l", text} types text
  std::string script;             // the same input as headless script tokens
};

std::vector<std::string> ArticleLines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) {
    lines.push_back("Sor " + std::to_string(i) + (i % 3 ? ": árvíztűrő tükörfúrógép" : "") +
                    (i % 7 ? " -- ÍGY LÁTSZUNK MI" : "") + std::string(i % 11, '*'));
  }
  return lines;
}

class ReaderInTmux {
 public:
  // frontend: how the reader is told to use the terminal.
  // wrapper: a program the reader runs under inside the pane ("screen -q");
  // tmux_options: tmux commands for the server.
  ReaderInTmux(int columns, int rows, const std::string& frontend = "--frontend=terminal",
               const std::string& wrapper = "", const std::string& tmux_options = "")
      : rows_(rows), top_(rows >= 25 ? (rows - 25) / 2 : -1), left_((columns - 80) / 2) {
    for (viewer_test::Issue* issue : {&issue_, &twin_})
      issue->Article("BEVEZET.DAT", ArticleLines());
    std::string command = "cd " + issue_.path() + " && stty -g > before; " +
                          "while [ ! -e go ]; do sleep 0.02; done; " + wrapper +
                          " sh -c 'echo $$ > pid; exec env -u DISPLAY -u WAYLAND_DISPLAY " +
                          test::ReaderBinary() + " " + frontend + " --issue=.'; status=$?; " +
                          "stty -g > after; echo exit=$status; PS1='$ ' exec sh";
    tmux_ = std::make_unique<Tmux>(columns, rows, command, tmux_options);
  }

  viewer_test::Issue& issue() { return issue_; }
  viewer_test::Issue& twin() { return twin_; }
  Tmux& tmux() { return *tmux_; }

  void Start() {
    issue_.Write("go", "");
    ASSERT_TRUE(tmux_->WaitForText("Begin"));
    ExpectShows("");
  }

  // Sends a step's keys and waits until the terminal shows what the
  // headless reader shows after the same input.
  void Do(const Step& step) {
    if (step.keys.size() == 2 && step.keys[0] == "-l") {
      tmux_->SendLiteral(step.keys[1]);
    } else {
      tmux_->SendKeys(step.keys);
    }
    script_ += " " + step.script;
    ExpectShows(step.script);
  }

  void ExpectShows(const std::string& what) {
    test::RunResult run = twin_.Run(script_ + " screen s.txt attrs s.attrs");
    std::string screen = twin_.Read("s.txt"), attrs = twin_.Read("s.attrs");
    std::string difference;
    Tmux::WaitUntil([&] {
      difference = test::CompareWithDump(test::ParseCapture(tmux_->ScreenWithColours()), top_,
                                         left_, screen, attrs, rows_);
      return difference.empty();
    });
    EXPECT_EQ(difference, "") << "after '" << what << "' (script:" << script_ << ")";
  }

  // Row 1 of what the headless reader shows now, its blanks made one.
  std::string TitleBar() {
    std::string row = test::ScreenLines(twin_.Read("s.txt")).at(0), title;
    for (char c : row) {
      if (c == ' ' && (title.empty() || title.back() == ' ')) continue;
      title += c;
    }
    while (!title.empty() && title.back() == ' ') title.pop_back();
    return title;
  }

  // The bookmark file the headless reader leaves after the same input.
  std::string ExpectedBookmarks() {
    twin_.Run(script_ + " quit");
    return twin_.Read("ZARA10.KJL");
  }

  // The grid row the terminal's first row shows, less one (a short terminal).
  void ShowsFromRow(int row) { top_ = 1 - row; }

  int Pid() const { return std::stoi(issue_.Read("pid")); }
  bool Ended(const std::string& how) { return tmux_->WaitForText("exit=" + how); }

  void ExpectTerminalRestored() {
    EXPECT_EQ(issue_.Read("before"), issue_.Read("after")) << "terminal mode";
    EXPECT_EQ(tmux_->Display("#{alternate_on}#{cursor_flag}#{mouse_any_flag}#{wrap_flag}"), "0101");
    tmux_->SendLiteral("echo back-$((20+3))");
    tmux_->SendKeys({"Enter"});
    EXPECT_TRUE(tmux_->WaitForText("\nback-23"));
  }

 private:
  viewer_test::Issue issue_, twin_;
  int rows_, top_, left_;
  std::unique_ptr<Tmux> tmux_;
  std::string script_;
};

TEST(ReaderInTmux, MenusArticleAndBookmarksAsTheUserSeesThem) {
  ReaderInTmux reader(80, 25);
  reader.Start();
  const std::vector<Step> steps = {
      {{"Down", "Down"}, "Down Down"},
      {{"Enter"}, "Enter"},  // a submenu
      {{"Escape"}, "Esc"},
      {{"Up", "Up"}, "Up Up"},
      {{"Enter"}, "Enter"},  // the article, its status line
      {{"Down"}, "Down"},
      {{"NPage"}, "PgDn"},
      {{"Down", "Down", "Up"}, "Down Down Up"},
      {{"C-F3"}, "Ctrl-F3"},  // bookmark 3 here
      {{"End"}, "End"},
      {{"Home"}, "Home"},
      {{"Escape"}, "Esc"},
      {{"M-F3"}, "Alt-F3"},  // back to the bookmark from the menu
      {{"Escape"}, "Esc"},
      {{"Escape", "F3"}, "Alt-F3"},  // Esc then F3, where a desktop keeps Alt-F3
      {{"NPage"}, "PgDn"},
      {{"C-F5"}, "Ctrl-F5"},
      {{"Escape"}, "Esc"},
  };
  for (const Step& step : steps) reader.Do(step);
  std::string bookmarks = reader.ExpectedBookmarks();
  ASSERT_EQ(bookmarks.size(), 50u);
  EXPECT_NE(bookmarks, std::string(50, '\0'));
  reader.tmux().SendKeys({"Escape"});  // Esc in the top menu ends the program
  ASSERT_TRUE(reader.Ended("0"));
  reader.ExpectTerminalRestored();
  EXPECT_EQ(reader.issue().Read("ZARA10.KJL"), bookmarks);
}

// Shift-F3 sets bookmark 3 in an article and opens it from a menu, for
// terminals and desktops that keep Ctrl-F and Alt-F keys for themselves.
TEST(ReaderInTmux, ShiftFKeysSetAndOpenABookmark) {
  ReaderInTmux reader(80, 25);
  reader.Start();
  reader.Do({{"Enter"}, "Enter"});
  reader.Do({{"NPage", "Down", "Down"}, "PgDn Down Down"});
  reader.Do({{"S-F3"}, "Shift-F3"});
  reader.Do({{"Escape"}, "Esc"});
  reader.Do({{"S-F3"}, "Shift-F3"});
  reader.Do({{"Escape"}, "Esc"});
  std::string bookmarks = reader.ExpectedBookmarks();
  ASSERT_EQ(bookmarks.size(), 50u);
  EXPECT_EQ(bookmarks.substr(10, 5), std::string("\x01\x17\0\0\0", 5));  // entry 1, line 23
  reader.tmux().SendKeys({"Escape"});
  ASSERT_TRUE(reader.Ended("0"));
  EXPECT_EQ(reader.issue().Read("ZARA10.KJL"), bookmarks);
}

// Most terminals open at 80x24, and tmux cannot be resized from inside: the
// screen shows without its first row, whose text is the pane's title, and
// clicks land on the cell under them.
TEST(ReaderInTmux, UsableInAnEightyByTwentyFourTerminal) {
  ReaderInTmux reader(80, 24);
  reader.Start();
  EXPECT_EQ(reader.tmux().Display("#{pane_title}"), "Kvarn Ultra X.");
  // The third entry's bar is grid row 10, the terminal's row 9.
  reader.Do({{"-l", "\x1b[<0;40;9M\x1b[<0;40;9m"}, "click 40 10"});
  reader.Do({{"Escape"}, "Esc"});
  reader.Do({{"Home", "Enter"}, "Home Enter"});  // the article, its status line on row 24
  EXPECT_EQ(reader.tmux().Screen().size(), 24u);
  std::string title = reader.TitleBar();
  EXPECT_TRUE(test::Tmux::WaitUntil([&] {
    return reader.tmux().Display("#{pane_title}") == title;
  })) << reader.tmux().Display("#{pane_title}")
      << " / " << title;
  reader.Do({{"NPage"}, "PgDn"});
  // "Vissza" on the status line (grid row 25) leaves the article.
  reader.Do({{"-l", "\x1b[<0;42;24M\x1b[<0;42;24m"}, "click 42 25"});
  EXPECT_EQ(reader.tmux().Display("#{pane_title}"), "Kvarn Ultra X.");
  // The appearance editor: a class chosen, a part, a colour.
  reader.Do({{"End", "Up", "Enter", "Down", "Enter"}, "End Up Enter Down Enter"});
  reader.Do({{"Down", "Enter"}, "Down Enter"});
  reader.Do({{"Down", "Enter"}, "Down Enter"});
  reader.Do({{"Escape", "Escape"}, "Esc Esc"});
  kill(reader.Pid(), SIGTERM);
  ASSERT_TRUE(reader.Ended("0"));
  reader.ExpectTerminalRestored();
}

// tmux (its default escape-time, 500 ms) hands on Esc and a key typed
// quickly after it as one sequence: they are the two keys all the same, so
// an article closes and the bar moves.
TEST(ReaderInTmux, EscThenAKeyAtTmuxsEscapeTime) {
  ReaderInTmux reader(80, 25);
  reader.Start();
  ASSERT_EQ(reader.tmux().Run({"show", "-sv", "escape-time"}), "500\n");
  reader.Do({{"Enter"}, "Enter"});
  reader.Do({{"Escape", "Down"}, "Esc Down"});
  reader.Do({{"Enter"}, "Enter"});
  reader.Do({{"Escape", "Home"}, "Esc Home"});  // ESC [ 1 ; 3 H from a real terminal
  reader.Do({{"Enter"}, "Enter"});
  reader.Do({{"-l", "\x1b[1;3H"}, "Esc Home"});
  reader.Do({{"Enter", "Escape", "F3"}, "Enter Alt-F3"});  // Esc before F3 is still Alt-F3
  reader.tmux().SendKeys({"Escape", "Escape", "Escape"});
  ASSERT_TRUE(reader.Ended("0"));
  reader.ExpectTerminalRestored();
}

// GNU screen with the mouse: one Esc closes an article (screen holds a lone
// Esc while a window has mouse reports, so the mouse is asked of the
// terminal outside), clicks still work, and the terminal comes back whole.
TEST(ReaderInTmux, InGnuScreenWithTheMouseOneEscCloses) {
  ReaderInTmux reader(80, 25, "--frontend=terminal", "screen -q", "set -g escape-time 0");
  reader.Start();
  EXPECT_EQ(reader.tmux().Display("#{mouse_any_flag}"), "1");
  reader.Do({{"Enter"}, "Enter"});
  reader.Do({{"Down", "Down"}, "Down Down"});
  reader.Do({{"Escape"}, "Esc"});  // alone, and nothing after it
  reader.Do({{"-l", "\x1b[<0;40;10M\x1b[<0;40;10m"}, "click 40 10"});
  reader.Do({{"-l", "\x1bj"}, "Esc 'j'"});  // screen joins Esc and a letter
  reader.tmux().SendKeys({"Escape"});
  ASSERT_TRUE(reader.Ended("0"));
  EXPECT_EQ(reader.tmux().Display("#{mouse_any_flag}"), "0");
  reader.ExpectTerminalRestored();
}

// tmux's status line in an 80x24 terminal leaves an 80x23 pane: row 1 is
// the pane's title as at 80x24, and of rows 2-25 the 23 that matter show:
// rows 2-24 for the menus and the editor, rows 3-25 for an article with its
// status line; clicks land on the cell under them.
TEST(ReaderInTmux, UsableInTmuxsEightyByTwentyThreePane) {
  ReaderInTmux reader(80, 23);  // what a detached session's window is, without the status line
  reader.Start();
  EXPECT_EQ(reader.tmux().Display("#{pane_title}"), "Kvarn Ultra X.");
  // The third entry's bar is grid row 10, the terminal's row 9.
  reader.Do({{"-l", "\x1b[<0;40;9M\x1b[<0;40;9m"}, "click 40 10"});
  reader.Do({{"Escape"}, "Esc"});
  reader.ShowsFromRow(3);
  reader.Do({{"Home", "Enter"}, "Home Enter"});  // the article, its status line on row 23
  EXPECT_EQ(reader.tmux().Screen().size(), 23u);
  reader.Do({{"NPage", "Down"}, "PgDn Down"});
  // The terminal's row 23 is the status line, grid row 25: "↑↑↑↑↑↑", then
  // "Vissza".
  reader.Do({{"-l", "\x1b[<0;10;23M\x1b[<0;10;23m"}, "click 10 25"});
  reader.ShowsFromRow(2);
  reader.Do({{"-l", "\x1b[<0;42;23M\x1b[<0;42;23m"}, "click 42 25"});
  EXPECT_EQ(reader.tmux().Display("#{pane_title}"), "Kvarn Ultra X.");
  // The appearance editor: a class chosen, a part, a colour.
  reader.Do({{"End", "Up", "Enter", "Down", "Enter"}, "End Up Enter Down Enter"});
  reader.Do({{"Down", "Enter"}, "Down Enter"});
  reader.Do({{"-l", "\x1b[<0;20;8M\x1b[<0;20;8m"}, "click 20 9"});
  reader.Do({{"Escape", "Escape"}, "Esc Esc"});
  kill(reader.Pid(), SIGTERM);
  ASSERT_TRUE(reader.Ended("0"));
  reader.ExpectTerminalRestored();
}

// Below 80x23 the notice says that Esc quits, and it does: as a quit
// request, which keeps the session's bookmarks and gives the terminal back.
TEST(ReaderInTmux, EscQuitsUnderTheNoticeOfATooSmallTerminal) {
  ReaderInTmux reader(60, 20);
  reader.issue().Write("go", "");
  ASSERT_TRUE(reader.tmux().WaitForText("Press Esc to quit"));
  reader.tmux().SendKeys({"Escape"});
  ASSERT_TRUE(reader.Ended("0"));
  reader.ExpectTerminalRestored();
  EXPECT_EQ(reader.issue().Read("ZARA10.KJL"), std::string(50, '\0'));
}

TEST(ReaderInTmux, CentredInALargerTerminalWithTheMouse) {
  ReaderInTmux reader(100, 31);  // the grid starts at row 4, column 11
  reader.Start();
  // A click on the third entry's bar (column 40, row 10 of the grid).
  reader.Do({{"-l", "\x1b[<0;50;13M\x1b[<0;50;13m"}, "click 40 10"});
  reader.Do({{"Escape"}, "Esc"});
  reader.Do({{"Home", "Enter"}, "Home Enter"});
  reader.Do({{"Down"}, "Down"});
  reader.Do({{"Escape"}, "Esc"});
  reader.tmux().SendKeys({"End", "Enter"});  // "End."
  ASSERT_TRUE(reader.Ended("0"));
  reader.ExpectTerminalRestored();
}

// In a large terminal a click in the margin is nothing: not on "Vissza" five
// rows below the status line, not below the arrows, not the right button
// (which anywhere on the grid above the status line leaves an article).
TEST(ReaderInTmux, ClicksInTheMarginDoNothing) {
  ReaderInTmux reader(120, 40);  // the grid at rows 8-32, columns 21-100
  reader.Start();
  reader.Do({{"Home", "Enter"}, "Home Enter"});
  const char* margin_clicks[] = {
      "\x1b[<0;62;37M\x1b[<0;62;37m",  // under "Vissza"
      "\x1b[<0;35;33M\x1b[<0;35;33m",  // just below the down arrows
      "\x1b[<2;10;15M\x1b[<2;10;15m",  // right button, left margin
      "\x1b[<0;110;20M\x1b[<0;110;20m",
  };
  for (const char* click : margin_clicks) reader.Do({{"-l", click}, ""});
  // Pressed on the down arrows, let go in the margin: one step, no more.
  reader.Do({{"-l", "\x1b[<0;35;32M\x1b[<32;35;36M\x1b[<0;35;36m"}, "click 15 25"});
  reader.Do({{"-l", "\x1b[<0;62;32M\x1b[<0;62;32m"}, "click 42 25"});  // "Vissza" itself
  reader.tmux().SendKeys({"Escape"});
  ASSERT_TRUE(reader.Ended("0"));
}

// Waiting costs nothing: in a menu and in an article the reader sleeps
// until input comes (the terminal blinks what blinks by itself). Before,
// it woke 70 times a second.
TEST(ReaderInTmux, AnIdleReaderDoesNotWake) {
  constexpr int kMostWakeups = 5;  // in 3 s: a handful, for a slow machine
  ReaderInTmux reader(80, 25);
  reader.Start();
  EXPECT_LE(test::WakeupsOver(reader.Pid(), 3000), kMostWakeups) << "top menu";
  reader.Do({{"Enter"}, "Enter"});
  EXPECT_LE(test::WakeupsOver(reader.Pid(), 3000), kMostWakeups) << "article";
  reader.Do({{"Escape"}, "Esc"});  // and still answers
}

// SIGINT and SIGQUIT (kill -INT, or Ctrl-C where the terminal sends it)
// as SIGTERM: the terminal restored, then the status a shell expects.
TEST(ReaderInTmux, QuitRequestInAnArticleKeepsItsBookmark) {
  for (auto [signal, status] : {std::pair{SIGTERM, "0"}, {SIGINT, "130"}, {SIGQUIT, "131"}}) {
    SCOPED_TRACE(strsignal(signal));
    ReaderInTmux reader(80, 25);
    reader.Start();
    reader.Do({{"Enter"}, "Enter"});
    reader.Do({{"Down", "Down", "Down", "NPage"}, "Down Down Down PgDn"});
    reader.Do({{"C-F2"}, "Ctrl-F2"});
    std::string bookmarks = reader.ExpectedBookmarks();
    EXPECT_NE(bookmarks, std::string(50, '\0'));
    kill(reader.Pid(), signal);
    ASSERT_TRUE(reader.Ended(status));
    reader.ExpectTerminalRestored();
    EXPECT_EQ(reader.issue().Read("ZARA10.KJL"), bookmarks);
  }
}

// With no display (the pane runs the reader without one), the default choice is the terminal;
// Ctrl-C, once the program has switched Ctrl-Break off, is an ordinary key.
TEST(ReaderInTmux, ChosenWithoutADisplayAndCtrlCIsAKey) {
  ReaderInTmux reader(80, 25, "");
  reader.Start();
  reader.Do({{"C-c"}, "key:3"});
  reader.Do({{"Down"}, "Down"});
  reader.tmux().SendKeys({"Escape"});
  EXPECT_TRUE(reader.Ended("0"));
}

// At the start-up questions Ctrl-Break still ends the program, and the
// terminal comes back all the same.
TEST(ReaderInTmux, CtrlCAtTheFirstQuestionEndsTheProgram) {
  ReaderInTmux reader(80, 25);
  std::filesystem::remove(reader.issue() / "ZARA10.CFG");
  reader.issue().Write("go", "");
  ASSERT_TRUE(
      reader.tmux().WaitForText("Mono vagy Sz\xC3\xADnes m\xC3\xB3"
                                "d?"));
  EXPECT_EQ(reader.tmux().Display("#{cursor_flag}"), "1");
  reader.tmux().SendKeys({"C-c"});
  ASSERT_TRUE(reader.Ended("130"));
  reader.ExpectTerminalRestored();
}

// With pictures on, the title picture comes first: drawn as a mosaic of
// colours over the whole terminal, until a key fades it out to the menu.
TEST(ReaderInTmux, TitlePictureThenTheMenu) {
  ReaderInTmux reader(80, 25);
  std::string settings = viewer_test::ColourSettings();
  settings.back() = 1;  // VgaPictures
  test::ScratchDir pictures;
  ASSERT_EQ(test::RunTool({"sample-pictures", pictures.path()}).exit_code, 0);
  ASSERT_EQ(test::RunTool({"png2pcx", pictures / "LOG.png", pictures / "LOG.PCX"}).exit_code, 0);
  for (viewer_test::Issue* issue : {&reader.issue(), &reader.twin()}) {
    issue->Write("ZARA10.CFG", settings);
    for (const char* name : {"K10SR2", "K10CYBER", "K10MAGUS", "K10TF", "LOG"}) {
      issue->Write(std::string("GFX/") + name + ".PCX", pictures.Read("LOG.PCX"));
    }
  }
  reader.issue().Write("go", "");
  // Faded in: many colours on the screen, not the black of the first step.
  EXPECT_TRUE(Tmux::WaitUntil([&] {
    std::set<std::string> colours;
    std::string capture = reader.tmux().ScreenWithColours();
    for (const char* form : {"8;5;", "8;2;"}) {  // 256 colours or true colour
      for (size_t at = capture.find(form); at != std::string::npos;
           at = capture.find(form, at + 1)) {
        colours.insert(capture.substr(at, capture.find('m', at) - at));
      }
    }
    return colours.size() >= 8;
  })) << reader.tmux().ScreenText();
  EXPECT_EQ(reader.tmux().Display("#{cursor_flag}"), "0");
  reader.Do({{"Space"}, "Space"});
  reader.tmux().SendKeys({"Escape"});
  EXPECT_TRUE(reader.Ended("0"));
}

// kitty opens at 71x22: with pictures on, the notice comes first, not the
// title picture underneath it.
TEST(ReaderInTmux, TooSmallForTheTitlePictureShowsTheNotice) {
  ReaderInTmux reader(71, 22);
  std::string settings = viewer_test::ColourSettings();
  settings.back() = 1;  // VgaPictures
  test::ScratchDir pictures;
  ASSERT_EQ(test::RunTool({"sample-pictures", pictures.path()}).exit_code, 0);
  ASSERT_EQ(test::RunTool({"png2pcx", pictures / "LOG.png", pictures / "LOG.PCX"}).exit_code, 0);
  reader.issue().Write("ZARA10.CFG", settings);
  for (const char* name : {"K10SR2", "K10CYBER", "K10MAGUS", "K10TF", "LOG"}) {
    reader.issue().Write(std::string("GFX/") + name + ".PCX", pictures.Read("LOG.PCX"));
  }
  reader.issue().Write("go", "");
  ASSERT_TRUE(reader.tmux().WaitForText("this one is 71"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the fade goes on underneath
  std::string capture = reader.tmux().ScreenWithColours();
  EXPECT_EQ(capture.find("8;2;"), std::string::npos) << capture;
  EXPECT_EQ(capture.find("8;5;"), std::string::npos) << capture;
  EXPECT_NE(reader.tmux().ScreenText().find("this one is 71"), std::string::npos);
  reader.tmux().SendKeys({"Escape"});
  ASSERT_TRUE(reader.Ended("0"));
}

// An article of every code an article can hold: each shows as its glyph,
// and nothing of it reaches the terminal as a control character.
TEST(ReaderInTmux, ArticleOfEveryByteShowsGlyphsOnly) {
  ReaderInTmux reader(80, 25);
  std::string file;
  for (int first = 1; first < 256; first += 64) {
    std::string shown;
    for (int code = first; code < first + 64 && code < 256; ++code) {
      if (code != 127) shown += static_cast<char>(code);  // the one code no file can hold
    }
    file += viewer_test::Issue::Stored(shown) + "\r\n";
  }
  reader.issue().Write("DAT/BEVEZET.DAT", file);
  reader.twin().Write("DAT/BEVEZET.DAT", file);
  std::string record = reader.issue() / "output";
  reader.tmux().RecordOutput(record);
  reader.Start();
  reader.Do({{"Enter"}, "Enter"});
  reader.Do({{"Escape"}, "Esc"});
  reader.tmux().Run({"pipe-pane"});
  std::string bytes = test::ReadWholeFile(record);
  EXPECT_GT(bytes.size(), 2000u);
  EXPECT_EQ(test::StrayControls(bytes), "");
  reader.tmux().SendKeys({"Escape"});
  EXPECT_TRUE(reader.Ended("0"));
}

}  // namespace
