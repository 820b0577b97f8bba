// The reader in real terminal emulators on an X server (Xvfb), each with its
// default settings and TERM: what tmux cannot show, the pixels and the
// window title. Few and slow, so only what matters most for each.
#include <locale.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/viewer_fixture.h"
#include "support/harness.h"
#include "window/x_session.h"

namespace {

constexpr int kTimeoutMs = 15000;

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = kTimeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string WindowName(const std::string& window) {
  std::string name = test::RunProgram({"/usr/bin/xdotool", "getwindowname", window}).out;
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// A terminal emulator running the reader on an issue; the terminal stays
// open after the reader ends, to be looked at.
class ReaderInTerminal {
 public:
  // terminal: the emulator's command line up to its "run this" option.
  explicit ReaderInTerminal(std::vector<std::string> terminal) {
    std::string command = "sh -c 'echo $$ > pid; exec " + test::ReaderBinary() +
                          " --frontend=terminal --issue=.'; echo $? > status; sleep 60";
    terminal.insert(terminal.end(), {"sh", "-c", command});
    process_ = std::make_unique<test::Background>(terminal, issue_.path());
    window_ = test::FindWindow(process_->pid(), kTimeoutMs);
  }

  viewer_test::Issue& issue() { return issue_; }
  const std::string& window() const { return window_; }
  bool Started() {
    return WaitUntil([&] { return !issue_.Read("pid").empty(); });
  }
  // Quits the reader as a desktop's logout would; true once it ended.
  bool Quit() {
    kill(std::stoi(issue_.Read("pid")), SIGTERM);
    return WaitUntil([&] { return !issue_.Read("status").empty(); });
  }
  // Types keys into the terminal (xdotool, with the input focus on it).
  void Keys(const std::vector<std::string>& keys) {
    // No window manager gives the focus: the pointer in the window and the
    // focus set on it do.
    test::Xdotool({"mousemove", "--window", window_, "40", "40"});
    test::Xdotool({"windowfocus", "--sync", window_});
    std::vector<std::string> args = {"key", "--delay", "120"};
    args.insert(args.end(), keys.begin(), keys.end());
    test::Xdotool(args);
  }

 private:
  viewer_test::Issue issue_;
  std::unique_ptr<test::Background> process_;
  std::string window_;
};

class XTerminal : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.ok()) << server_.error(); }
  test::XServer server_;
};

// rxvt-unicode (which takes the request for 80x25) and st (which stays at
// 80x24) have no title stack and do not tell their title: the reader leaves
// the title alone there, and it is what it was before.
TEST_F(XTerminal, TitleIsWhatItWasInRxvtAndSt) {
  const std::vector<std::vector<std::string>> terminals = {
      {"/usr/bin/urxvt", "-title", "before-zara10", "-e"},
      {"/usr/bin/stterm", "-t", "before-zara10", "-e"},
  };
  for (const std::vector<std::string>& terminal : terminals) {
    SCOPED_TRACE(terminal[0]);
    ReaderInTerminal reader(terminal);
    ASSERT_NE(reader.window(), "");
    ASSERT_TRUE(reader.Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the menu, and any title
    EXPECT_EQ(WindowName(reader.window()), "before-zara10");
    ASSERT_TRUE(reader.Quit());
    EXPECT_EQ(reader.issue().Read("status"), "0\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(WindowName(reader.window()), "before-zara10");
  }
}

// The longest straight line of one colour in a picture, in pixels: a run
// along a row (or a column) whose pixels all differ from those four pixels
// to either side across it, as a box line's do and text and filled areas'
// do not.
int LongestLine(const test::Picture& picture, bool across) {
  int along_size = across ? picture.width : picture.height;
  int lines = across ? picture.height : picture.width;
  auto at = [&](int along, int line) {
    return across ? picture.At(along, line) : picture.At(line, along);
  };
  auto same = [](const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
  };
  int longest = 0;
  for (int line = 4; line + 4 < lines; ++line) {
    int run = 0;
    for (int along = 0; along < along_size; ++along) {
      const uint8_t* pixel = at(along, line);
      bool edge = !same(pixel, at(along, line - 4)) && !same(pixel, at(along, line + 4));
      bool continues = run > 0 && same(pixel, at(along - 1, line));
      run = edge ? (continues ? run + 1 : 1) : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

bool HasLocale(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale) freelocale(locale);
  return locale != nullptr;
}

// xterm started in a Hungarian Latin-2 locale: the menu's box is drawn whole
// (its lines through the terminal's line-drawing set), not as the bytes of
// UTF-8 read as Latin-2.
TEST_F(XTerminal, LatinTwoXtermShowsTheMenuBoxWhole) {
  ZARA10_NEEDS(HasLocale("hu_HU.ISO-8859-2"),
               "needs the locale hu_HU.ISO-8859-2 (scripts/setup test makes it)");
  setenv("LC_ALL", "hu_HU.ISO-8859-2", 1);
  ReaderInTerminal reader({"/usr/bin/xterm", "-geometry", "80x25", "-e"});
  unsetenv("LC_ALL");
  ASSERT_NE(reader.window(), "");
  ASSERT_TRUE(reader.Started());
  test::Picture shot;
  int width = 0, height = 0;
  ASSERT_TRUE(test::WindowSize(reader.window(), width, height));
  // The top menu's box: 40 cells wide and 15 rows high.
  int cell_width = width / 80, cell_height = height / 25;
  EXPECT_TRUE(WaitUntil([&] {
    shot = test::CaptureWindow(reader.window());
    return !shot.empty() && LongestLine(shot, true) >= 38 * cell_width &&
           LongestLine(shot, false) >= 13 * cell_height;
  })) << LongestLine(shot, true)
      << " " << LongestLine(shot, false);
  ASSERT_TRUE(reader.Quit());
}

// The appearance editor's colour grid: colours 0-7 on the left, 8-15 on the
// right. In xterm under its default TERM=xterm (8 colours in terminfo) and
// in mlterm, each bright swatch is brighter than its dark one, dark grey too.
TEST_F(XTerminal, BrightSwatchesAreBright) {
  const std::vector<std::vector<std::string>> terminals = {
      {"/usr/bin/xterm", "-geometry", "80x25", "-e"},
      {"/usr/bin/mlterm", "-g", "80x25", "-e"},
  };
  for (const std::vector<std::string>& terminal : terminals) {
    SCOPED_TRACE(terminal[0]);
    ReaderInTerminal reader(terminal);
    ASSERT_NE(reader.window(), "");
    ASSERT_TRUE(reader.Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    reader.Keys({"End", "Up", "Return", "Down", "Return"});
    int width = 0, height = 0;
    ASSERT_TRUE(test::WindowSize(reader.window(), width, height));
    auto centre = [&](const test::Picture& shot, int column, int row) {
      int x = (2 * column - 1) * shot.width / 160, y = (2 * row - 1) * shot.height / 50;
      const uint8_t* p = shot.At(x, y);
      return p[0] + p[1] + p[2];
    };
    // Rows 14-21 hold colours 0-7 at columns 16-25 and 8-15 at 26-35.
    std::string differences;
    test::Picture shot;
    bool bright = WaitUntil([&] {
      shot = test::CaptureWindow(reader.window());
      if (shot.empty()) return false;
      differences.clear();
      for (int colour = 0; colour < 8; ++colour) {
        int dark = centre(shot, 20, 14 + colour), light = centre(shot, 30, 14 + colour);
        if (light <= dark + 30) {
          differences += " colour " + std::to_string(colour) + ": " + std::to_string(dark) +
                         " against " + std::to_string(light);
        }
      }
      return differences.empty();
    });
    EXPECT_TRUE(bright) << differences;
    ASSERT_TRUE(reader.Quit());
  }
}

}  // namespace
