// Input through a real X server into the window frontend: keys typed with
// xdotool, the pointer moved and clicked, the window closed. A small probe
// program of its own shows the window and prints the events it is given.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "support/harness.h"
#include "window/x_session.h"

namespace {

class WindowInputTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.ok()) << server_.error(); }

  void Start(int scale = 1) {
    probe_ = std::make_unique<test::Background>(
        std::vector<std::string>{WINDOW_PROBE, "--scale=" + std::to_string(scale)});
    window_ = test::FindWindow(probe_->pid(), 10000);
    ASSERT_FALSE(window_.empty()) << probe_->Stderr();
    // Wholly on the screen, and with the focus: nobody else gives it here.
    ASSERT_TRUE(test::Xdotool({"windowmove", "--sync", window_, "0", "0"}));
    ASSERT_TRUE(test::Xdotool({"windowfocus", "--sync", window_}));
    ASSERT_TRUE(WaitFor("ready"));
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream out(probe_->Stdout());
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }

  bool WaitFor(const std::string& line, int timeout_ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& seen : Lines()) {
        if (seen == line) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The lines of one kind ("key", "mouse") printed since the last call.
  std::vector<std::string> New(const std::string& kind, size_t count) {
    std::vector<std::string> found;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      std::vector<std::string> lines = Lines();
      found.clear();
      for (size_t i = taken_; i < lines.size(); ++i) {
        if (lines[i].rfind(kind + " ", 0) == 0) found.push_back(lines[i]);
        if (found.size() == count) {
          taken_ = i + 1;
          return found;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  test::XServer server_;
  std::unique_ptr<test::Background> probe_;
  std::string window_;
  size_t taken_ = 0;
};

using LineList = std::vector<std::string>;

TEST_F(WindowInputTest, KeysArriveAsTheBiosGivesThem) {
  Start();
  ASSERT_TRUE(test::Xdotool({"key", "--delay", "20", "Down", "ctrl+F3", "alt+F1", "Delete", "Right",
                             "Return", "Escape", "F1", "Next", "KP_Home", "ctrl+c"}));
  EXPECT_EQ(New("key", 11),
            (LineList{"key 0 80", "key 0 96", "key 0 104", "key 0 83", "key 0 77", "key 13 28",
                      "key 27 1", "key 0 59", "key 0 81", "key 0 71", "key 3 46 break"}));
  // The probe rings the bell at 'b': without an audio device it is silent
  // and the keys go on.
  ASSERT_TRUE(test::Xdotool({"type", "--delay", "20", "Ab 1"}));
  EXPECT_EQ(New("key", 4), (LineList{"key 65 30", "key 98 48", "key 32 57", "key 49 2"}));
  // F11 is the window's fullscreen toggle (which needs a window manager
  // to take effect); the program is given nothing for it.
  ASSERT_TRUE(test::Xdotool({"key", "F11"}));
  ASSERT_TRUE(test::Xdotool({"key", "Escape"}));
  EXPECT_EQ(New("key", 1), (LineList{"key 27 1"}));
}

TEST_F(WindowInputTest, HungarianLayoutTypesTheCodePageLetters) {
  // The X server's keyboard on the Hungarian layout: each of these letters
  // has a key of its own there (ő right of P, á right of é, í left of Y,
  // ö right of 9; Z where US has Y), capitals with Shift.
  ASSERT_EQ(test::RunProgram({"/usr/bin/setxkbmap", "hu"}).exit_code, 0);
  Start();
  ASSERT_TRUE(test::Xdotool({"key", "--delay", "20", "odoubleacute", "udoubleacute", "Iacute",
                             "Aacute", "eacute", "odiaeresis", "z"}));
  EXPECT_EQ(New("key", 7), (LineList{"key 147 0", "key 150 0", "key 141 0", "key 143 0",
                                     "key 130 0", "key 148 0", "key 122 44"}));
}

TEST_F(WindowInputTest, PointerInDriverUnitsWithHeldButtons) {
  Start(2);  // 1440 x 800: driver units stay 640 x 200
  ASSERT_TRUE(test::Xdotool({"mousemove", "--window", window_, "1439", "799"}));
  ASSERT_TRUE(WaitFor("mouse 639 199 0"));
  // Column 3, row 2 is driver (16..23, 8..15): window (36..53, 32..63).
  ASSERT_TRUE(test::Xdotool({"mousemove", "--window", window_, "40", "40"}));
  ASSERT_TRUE(WaitFor("mouse 17 10 0"));
  taken_ = Lines().size();
  ASSERT_TRUE(test::Xdotool({"mousedown", "1"}));
  ASSERT_TRUE(test::Xdotool({"mousedown", "3"}));
  ASSERT_TRUE(test::Xdotool({"mouseup", "1"}));
  ASSERT_TRUE(test::Xdotool({"mouseup", "3"}));
  EXPECT_EQ(New("mouse", 4),
            (LineList{"mouse 17 10 1", "mouse 17 10 3", "mouse 17 10 2", "mouse 17 10 0"}));
}

TEST_F(WindowInputTest, ClosedWindowIsTheQuitRequest) {
  Start();
  ASSERT_TRUE(test::CloseWindow(window_));
  ASSERT_TRUE(probe_->WaitExit(5000));
  EXPECT_EQ(probe_->exit_code(), 0) << probe_->Stderr();
  EXPECT_EQ(Lines().back(), "quit");
}

}  // namespace
