// The reader in a window on a real X server, driven with xdotool: its
// window shows, pixel for pixel, what the headless `shot` of the same
// state shows.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "e2e/shell_support.h"
#include "support/harness.h"
#include "window/x_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 15000;
constexpr const char* kSeed = "--seed=7";

// How thick, in window rows, each one-line horizontal stroke of a shot is
// drawn in a window that shows its lines height / 400 rows high each, at
// the same width: a stroke is a pixel whose lines above and below are the
// background; its ink is the sum, over the window rows that overlap its
// line, of how far each is from the background towards the stroke's colour.
struct Stroke {
  int line = 0, x = 0;
  double ink = 0, centre = 0;  // in window rows
};
std::vector<Stroke> StrokesShown(const test::Picture& shot, const test::Picture& window) {
  std::vector<Stroke> strokes;
  const double rows_per_line = window.height / 400.0;
  for (int line = 1; line + 1 < shot.height; ++line) {
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* above = shot.At(x, line - 1);
      const uint8_t* on = shot.At(x, line);
      if (std::memcmp(above, shot.At(x, line + 1), 3) != 0 || std::memcmp(above, on, 3) == 0)
        continue;
      int channel = 0;
      for (int c = 1; c < 3; ++c) {
        if (std::abs(on[c] - above[c]) > std::abs(on[channel] - above[channel])) channel = c;
      }
      int contrast = on[channel] - above[channel];
      if (std::abs(contrast) < 64) continue;
      Stroke stroke{line, x, 0, 0};
      int first = static_cast<int>(std::floor(line * rows_per_line));
      int end = static_cast<int>(std::ceil((line + 1) * rows_per_line));
      for (int row = first; row < end && row < window.height; ++row) {
        double coverage = double(window.At(x, row)[channel] - above[channel]) / contrast;
        stroke.ink += coverage;
        stroke.centre += coverage * (row + 0.5);
      }
      if (stroke.ink > 0) stroke.centre /= stroke.ink;
      strokes.push_back(stroke);
    }
  }
  return strokes;
}

class ReaderWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.ok()) << server_.error(); }

  // The bundled sample issue with a settings file, so that no start-up
  // question is asked.
  void MakeIssue(uint8_t pictures) {
    fs::copy(fs::path(ZARA10_BUILD_DIR) / "sample-issue", issue_.path(),
             fs::copy_options::recursive);
    issue_.Write("ZARA10.CFG", shell_test::DefaultSettingsFile(0, pictures));
  }

  // What the headless reader's `shot` shows after the script, as pixels.
  test::Picture Shot(const std::string& script) {
    std::string shot = "shot-" + std::to_string(++shots_) + ".png";
    test::RunResult run = test::RunReader(issue_, script + " shot " + shot, {kSeed});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    test::Picture picture = test::ReadPicture(issue_ / shot);
    EXPECT_FALSE(picture.empty()) << run.err;
    return picture;
  }

  // pointer_x, pointer_y: the window position of the middle of the screen.
  void StartWindow(const std::vector<std::string>& options = {}, int pointer_y = 200,
                   int pointer_x = 364) {
    std::vector<std::string> argv = {test::ReaderBinary(), "--frontend=window", "--scale=1",
                                     "--issue=" + issue_.path(), kSeed};
    argv.insert(argv.end(), options.begin(), options.end());
    reader_ = std::make_unique<test::Background>(argv, issue_.path());
    window_ = test::FindWindow(reader_->pid(), kTimeoutMs);
    ASSERT_FALSE(window_.empty()) << reader_->Stderr();
    ASSERT_TRUE(test::Xdotool({"windowmove", "--sync", window_, "0", "0"}));
    ASSERT_TRUE(test::Xdotool({"windowfocus", "--sync", window_}));
    // The pointer where the driver puts it at its reset: the middle of the
    // screen, cell (41, 13), as in the headless runs.
    ASSERT_TRUE(test::Xdotool(
        {"mousemove", "--window", window_, std::to_string(pointer_x), std::to_string(pointer_y)}));
  }

  void ExpectWindowShows(const test::Picture& expected) {
    ASSERT_FALSE(expected.empty());
    test::Picture shown = test::WaitForPicture(window_, expected, kTimeoutMs);
    EXPECT_EQ(test::DifferentPixels(shown, expected), 0)
        << "window " << shown.width << "x" << shown.height << "; " << reader_->Stderr();
  }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_TRUE(test::Xdotool(args));
  }

  test::XServer server_;
  test::ScratchDir issue_;
  std::unique_ptr<test::Background> reader_;
  std::string window_;
  int shots_ = 0;
};

TEST_F(ReaderWindowTest, TopMenuAndArticleAsTheHeadlessShot) {
  MakeIssue(0);
  test::Picture menu = Shot("");
  test::Picture article = Shot("Enter");        // "Begin", the first entry
  test::Picture page = Shot("Enter PgDn End");  // on to the article's end
  ASSERT_GT(test::DifferentPixels(menu, article), 0);
  ASSERT_GT(test::DifferentPixels(article, page), 0);
  StartWindow();
  ExpectWindowShows(menu);
  Keys({"Return"});
  ExpectWindowShows(article);
  Keys({"Next", "End"});
  ExpectWindowShows(page);
  Keys({"Escape"});
  ExpectWindowShows(menu);
  // Closing the window is a quit: the normal end, with the bookmarks saved.
  ASSERT_TRUE(test::CloseWindow(window_));
  ASSERT_TRUE(reader_->WaitExit(kTimeoutMs));
  EXPECT_EQ(reader_->exit_code(), 0) << reader_->Stderr();
  EXPECT_EQ(issue_.Read("ZARA10.KJL").size(), 50u);
}

// Closing the window ends the reader even while a printer command that
// never reads holds it with its pipe full; the bookmark set on the way is
// saved.
TEST_F(ReaderWindowTest, ClosingTheWindowEndsAPrintThatCannotGoOn) {
  MakeIssue(0);
  std::string text;
  for (int line = 1; line <= 20000; ++line) text += "Line " + std::to_string(line) + "\n";
  issue_.Write("long.txt", text);
  ASSERT_EQ(test::RunTool({"pack", issue_ / "long.txt", issue_ / "DAT/BEVEZET.DAT"}).exit_code, 0);
  StartWindow({"--printer=|sleep 30"});
  Keys({"Return", "ctrl+F2", "p"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the pipe fills meanwhile
  ASSERT_TRUE(test::CloseWindow(window_));
  ASSERT_TRUE(reader_->WaitExit(5000)) << "still running after the window closed";
  EXPECT_EQ(reader_->exit_code(), 0) << reader_->Stderr();
  std::string bookmarks = issue_.Read("ZARA10.KJL");
  ASSERT_EQ(bookmarks.size(), 50u);
  EXPECT_EQ(bookmarks[5], 1);  // slot 2: the first entry, at its first line
}

// A window reader that waits sleeps until input comes: nothing blinks on
// the top menu, and it no longer wakes once a frame.
TEST_F(ReaderWindowTest, AnIdleReaderDoesNotWake) {
  MakeIssue(0);
  test::Picture menu = Shot("");
  StartWindow();
  ExpectWindowShows(menu);
  EXPECT_LE(test::WakeupsOver(reader_->pid(), 3000), 5);  // a handful in 3 s
  // A quit request still ends the wait at once.
  kill(reader_->pid(), SIGTERM);
  ASSERT_TRUE(reader_->WaitExit(2000));
  EXPECT_EQ(reader_->exit_code(), 0) << reader_->Stderr();
}

// A picture fills the frame the text fills, at any scale and in 4:3: the
// headless shot's 320x200 as the one derivation presents it.
TEST_F(ReaderWindowTest, TitlePictureFillsTheTextFrameAfterItsFadeIn) {
  MakeIssue(1);
  // The first settle point is the wait after the title picture's fade-in.
  test::Picture title = Shot("");
  ASSERT_EQ(title.width, 320);
  ASSERT_EQ(title.height, 200);
  test::Picture menu = Shot("Esc");
  struct {
    const char* scale;
    const char* aspect;
    int width, height;
  } cases[] = {
      {"--scale=1", "--aspect=square", 720, 400},
      {"--scale=2", "--aspect=square", 1440, 800},
      {"--scale=1", "--aspect=4:3", 720, 540},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scale) + " " + c.aspect);
    StartWindow({c.scale, c.aspect}, c.height / 2, c.width * 364 / 720);
    int width = 0, height = 0;
    ASSERT_TRUE(test::WindowSize(window_, width, height));
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    ExpectWindowShows(test::Presented(title, 9, c.width, c.height));
    Keys({"Escape"});
    ExpectWindowShows(test::Presented(menu, 9, c.width, c.height));
    ASSERT_TRUE(test::CloseWindow(window_));
    ASSERT_TRUE(reader_->WaitExit(kTimeoutMs));
  }
}

TEST_F(ReaderWindowTest, FourThirdsDrawsEveryScanLineEquallyHigh) {
  MakeIssue(0);
  test::Picture menu = Shot("");
  test::Picture clicked = Shot("click 40 12");  // the submenu of the seventh entry
  ASSERT_GT(test::DifferentPixels(menu, clicked), 0);
  // The screen's middle, image row 200, is window row 270 of 540.
  StartWindow({"--aspect=4:3"}, 270);
  int width = 0, height = 0;
  ASSERT_TRUE(test::WindowSize(window_, width, height));
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 540);
  test::Picture expected = test::Presented(menu, 9, 720, 540);
  ExpectWindowShows(expected);
  // From the screenshot alone: every one-line stroke on the screen, in all
  // 25 text rows, is 1.35 rows of ink where its line belongs, so every text
  // row is 21.6 rows high and the two strokes of the box's ═ are equal.
  test::Picture shown = test::CaptureWindow(window_);
  ASSERT_EQ(test::DifferentPixels(shown, expected), 0);
  std::vector<Stroke> strokes = StrokesShown(menu, shown);
  std::set<int> text_rows;
  for (const Stroke& stroke : strokes) {
    text_rows.insert(stroke.line / 16);
    ASSERT_NEAR(stroke.ink, 1.35, 0.05) << "line " << stroke.line << " x " << stroke.x;
    ASSERT_NEAR(stroke.centre, (stroke.line + 0.5) * 1.35, 0.2)
        << "line " << stroke.line << " x " << stroke.x;
  }
  EXPECT_EQ(text_rows.size(), 25u);
  // The box's bottom edge, ═ in text row 21 (column 34 here): two strokes.
  std::vector<double> double_line;
  for (const Stroke& stroke : strokes) {
    bool inked = menu.At(stroke.x, stroke.line)[0] != 0;  // not the gap between them
    if (stroke.x == 33 * 9 + 4 && stroke.line / 16 == 20 && inked) {
      double_line.push_back(stroke.ink);
    }
  }
  ASSERT_EQ(double_line.size(), 2u);
  EXPECT_NEAR(double_line[0], double_line[1], 0.02);
  // The middle of cell (40, 12): column 40 is x 351..359, and image row
  // 184 (row 12 is 176..191) is window row 248. A row off would open
  // another entry's submenu, or none.
  ASSERT_TRUE(test::Xdotool({"mousemove", "--window", window_, "355", "248"}));
  ASSERT_TRUE(test::Xdotool({"click", "1"}));
  ExpectWindowShows(test::Presented(clicked, 9, 720, 540));
}

// The cursor of the start-up question covers scan lines 13 and 14 of its
// cell, in the shot and so in the window.
TEST_F(ReaderWindowTest, StartUpQuestionsCursorIsTheVgasTwoLines) {
  fs::copy(fs::path(ZARA10_BUILD_DIR) / "sample-issue", issue_.path(), fs::copy_options::recursive);
  test::Picture question = Shot("");
  ASSERT_EQ(question.width, 720);
  // Row 2, column 25: the cell after the question.
  auto lit = [&](int line) { return question.At(24 * 9 + 4, 16 + line)[0] != 0; };
  for (int line = 0; line < 16; ++line) EXPECT_EQ(lit(line), line == 13 || line == 14) << line;
  StartWindow();
  ExpectWindowShows(question);
}

TEST_F(ReaderWindowTest, LostDisplayEndsNormallyKeepingTheBookmarks) {
  MakeIssue(0);
  // A bookmark in slot 2 of the first article, as the headless reader
  // stores it.
  Shot("Enter Ctrl-F2 Esc");
  std::string bookmarks = issue_.Read("ZARA10.KJL");
  ASSERT_EQ(bookmarks.size(), 50u);
  issue_.Write("ZARA10.KJL", "");
  test::Picture menu = Shot("");
  ASSERT_NE(issue_.Read("ZARA10.KJL"), bookmarks);  // no bookmark without Ctrl-F2
  issue_.Write("ZARA10.KJL", "");
  StartWindow();
  ExpectWindowShows(menu);
  Keys({"Return", "ctrl+F2", "Escape"});
  ExpectWindowShows(menu);
  server_.Stop();
  ASSERT_TRUE(reader_->WaitExit(kTimeoutMs));
  EXPECT_EQ(reader_->exit_code(), 0);
  EXPECT_NE(reader_->Stderr().find("display was lost"), std::string::npos) << reader_->Stderr();
  EXPECT_EQ(issue_.Read("ZARA10.KJL"), bookmarks);
}

// Shift-F3 sets bookmark 3 in an article and opens it again from the menu,
// where a desktop keeps Ctrl-F and Alt-F keys for itself.
TEST_F(ReaderWindowTest, ShiftFKeysSetAndOpenABookmark) {
  MakeIssue(0);
  test::Picture opened = Shot("Enter PgDn Shift-F3 Esc Shift-F3");
  std::string bookmarks = issue_.Read("ZARA10.KJL");
  ASSERT_EQ(bookmarks.size(), 50u);
  ASSERT_EQ(bookmarks.substr(10, 5), std::string("\x01\x15\0\0\0", 5));  // entry 1, line 21
  issue_.Write("ZARA10.KJL", "");
  StartWindow();
  Keys({"Return", "Next", "shift+F3", "Escape", "shift+F3"});
  ExpectWindowShows(opened);
  Keys({"Escape", "Escape"});
  ASSERT_TRUE(reader_->WaitExit(kTimeoutMs));
  EXPECT_EQ(issue_.Read("ZARA10.KJL"), bookmarks);
}

TEST_F(ReaderWindowTest, AutoOpensAWindowWhenADisplayIsThere) {
  MakeIssue(0);
  test::Background reader({test::ReaderBinary(), "--issue=" + issue_.path(), "--scale=1"},
                          issue_.path());
  EXPECT_FALSE(test::FindWindow(reader.pid(), kTimeoutMs).empty()) << reader.Stderr();
  // A display that is named but not there: no window, and (no terminal
  // either) a clear error.
  test::RunResult none = test::RunProgram(
      {"/usr/bin/env", "DISPLAY=:4321", test::ReaderBinary(), "--issue=" + issue_.path()});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.err.find("display"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("--frontend=headless"), std::string::npos) << none.err;
}

}  // namespace
