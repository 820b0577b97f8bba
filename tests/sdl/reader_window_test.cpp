// The reader in a window on a real X server, driven with xdotool: its
// window shows, pixel for pixel, what the headless `shot` of the same
// state shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/shell_support.h"
#include "sdl/x_session.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 15000;
constexpr const char* kSeed = "--seed=7";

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

  void StartWindow() {
    reader_ = std::make_unique<test::Background>(
        std::vector<std::string>{test::ReaderBinary(), "--frontend=sdl", "--scale=1",
                                 "--issue=" + issue_.path(), kSeed},
        issue_.path());
    window_ = test::FindWindow(reader_->pid(), kTimeoutMs);
    ASSERT_FALSE(window_.empty()) << reader_->Stderr();
    ASSERT_TRUE(test::Xdotool({"windowmove", "--sync", window_, "0", "0"}));
    ASSERT_TRUE(test::Xdotool({"windowfocus", "--sync", window_}));
    // The pointer where the driver puts it at its reset: the middle of the
    // screen, cell (41, 13), as in the headless runs.
    ASSERT_TRUE(test::Xdotool({"mousemove", "--window", window_, "364", "200"}));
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
