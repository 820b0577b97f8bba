// The reader in a window on a real X server, driven with xdotool: its
// window shows, pixel for pixel, what the headless `shot` of the same
// state shows.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/shell_support.h"
#include "support/harness.h"
#include "window/x_session.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 15000;
constexpr const char* kSeed = "--seed=7";

// The image stretched to the given height, each window row showing the
// image row under its centre, as a 4:3 monitor drew the VGA's lines.
test::Picture Stretched(const test::Picture& image, int height) {
  test::Picture out{image.width, height, {}};
  const size_t row_bytes = static_cast<size_t>(image.width) * 3;
  for (int y = 0; y < height; ++y) {
    int source = (2 * y + 1) * image.height / (2 * height);
    const uint8_t* row = image.At(0, source);
    out.rgb.insert(out.rgb.end(), row, row + row_bytes);
  }
  return out;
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

  // pointer_y: the window row of the middle of the screen.
  void StartWindow(const std::vector<std::string>& options = {}, int pointer_y = 200) {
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
    ASSERT_TRUE(
        test::Xdotool({"mousemove", "--window", window_, "364", std::to_string(pointer_y)}));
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

TEST_F(ReaderWindowTest, TitlePictureAfterItsFadeIn) {
  MakeIssue(1);
  // The first settle point is the wait after the title picture's fade-in.
  test::Picture title = Shot("");
  ASSERT_EQ(title.width, 320);
  test::Picture menu = Shot("Esc");
  StartWindow();
  // Mode 13h doubled both ways, in the middle of the 720-wide window.
  ExpectWindowShows(test::Scaled(title, 2, 2, 720, 400));
  Keys({"Escape"});
  ExpectWindowShows(menu);
}

TEST_F(ReaderWindowTest, FourThirdsStretchesTheRowsAndKeepsTheCells) {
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
  ExpectWindowShows(Stretched(menu, 540));
  // The middle of cell (40, 12): column 40 is x 351..359, and image row
  // 184 (row 12 is 176..191) is window row 248. A row off would open
  // another entry's submenu, or none.
  ASSERT_TRUE(test::Xdotool({"mousemove", "--window", window_, "355", "248"}));
  ASSERT_TRUE(test::Xdotool({"click", "1"}));
  ExpectWindowShows(Stretched(clicked, 540));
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
