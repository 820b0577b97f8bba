// The window frontend on a real X server: what the window shows, and the
// events real X keys, pointer moves and a close request turn into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontends/render.h"
#include "support/harness.h"
#include "window/window_frontend.h"
#include "window/x_session.h"

namespace {

using platform::DisplayState;
using platform::InputEvent;

// A text screen that uses every code, the line-drawing range next to
// other codes, blinking cells, the cursor and the pointer.
struct TextScreen {
  std::array<uint8_t, platform::kTextScreenBytes> cells{};
  DisplayState display;

  TextScreen() {
    for (int i = 0; i < 2000; ++i) {
      cells[i * 2] = static_cast<uint8_t>(i);
      cells[i * 2 + 1] = static_cast<uint8_t>((i * 7) & 0x7F);
    }
    cells[81 * 2 + 1] = 0x8E;  // blinking
    display.text_cells = cells.data();
    display.cursor_row = 5;
    display.cursor_column = 10;
    display.cursor_visible = true;
    display.pointer_visible = true;
    display.pointer_x = 8 * 20;
    display.pointer_y = 8 * 3;
    display.frame = 0;  // cursor and blinking characters shown
  }
};

test::Picture FromRgb(const platform::RgbImage& image) {
  return {image.width, image.height, image.pixels};
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.ok()) << server_.error(); }

  void Open(int cell_width = 9, int scale = 1, bool four_thirds = false) {
    platform::FrontendOptions options;
    options.scale = scale;
    options.cell_width = cell_width;
    options.four_thirds = four_thirds;
    std::string error;
    frontend_ = platform::window::MakeWindow(options, error);
    ASSERT_TRUE(frontend_) << error;
    window_ = test::FindWindow(getpid(), 10000);
    ASSERT_FALSE(window_.empty());
    // Without a window manager nobody gives the focus; keys go where it is.
    // Wholly on the screen, or a screenshot would cut it.
    ASSERT_TRUE(test::Xdotool({"windowmove", "--sync", window_, "0", "0"}));
    ASSERT_TRUE(test::Xdotool({"windowfocus", "--sync", window_}));
    // What the window's appearance brought (the pointer's first position).
    InputEvent event;
    for (int i = 0; i < 10; ++i) {
      while (frontend_->WaitEvent(event, 20)) {
      }
    }
  }

  // Lets the frontend take its window events while the window is captured,
  // until it shows the expected picture or ten seconds pass.
  test::Picture Shown(const test::Picture& expected) {
    test::Picture last;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      InputEvent event;
      while (frontend_->WaitEvent(event, 20)) {
      }
      last = test::CaptureWindow(window_);
      if (test::DifferentPixels(last, expected) == 0) break;
    }
    return last;
  }

  test::XServer server_;
  std::unique_ptr<platform::Frontend> frontend_;
  std::string window_;
};

TEST_F(WindowTest, TextEqualsTheRendererPixelForPixel) {
  for (int cell_width : {9, 8}) {
    SCOPED_TRACE(cell_width);
    Open(cell_width);
    TextScreen screen;
    frontend_->Present(screen.display);
    test::Picture expected = FromRgb(platform::RenderText(screen.display, cell_width));
    EXPECT_EQ(expected.width, cell_width * 80);
    EXPECT_EQ(test::DifferentPixels(Shown(expected), expected), 0);
    // Half a blink later the cursor and the blinking character are off.
    screen.display.frame = 24;
    frontend_->Present(screen.display);
    test::Picture blinked = FromRgb(platform::RenderText(screen.display, cell_width));
    EXPECT_GT(test::DifferentPixels(blinked, expected), 0);
    EXPECT_EQ(test::DifferentPixels(Shown(blinked), blinked), 0);
    frontend_.reset();
  }
}

TEST_F(WindowTest, GraphicsFillsTheTextFrameWithItsPalette) {
  for (int cell_width : {9, 8}) {
    SCOPED_TRACE(cell_width);
    Open(cell_width);
    std::vector<uint8_t> pixels(platform::kVgaPixelBytes), dac(platform::kDacBytes);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 320 ^ i / 320);
    for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(i * 5 % 64);
    DisplayState display;
    display.graphics = true;
    display.vga_pixels = pixels.data();
    display.dac = dac.data();
    frontend_->Present(display);
    int width = cell_width * 80;
    test::Picture expected =
        test::Presented(FromRgb(platform::RenderGraphics(display)), cell_width, width, 400);
    EXPECT_EQ(test::DifferentPixels(Shown(expected), expected), 0);
    // A fade step: the same pixels, another palette.
    for (uint8_t& c : dac) c = static_cast<uint8_t>(c / 2);
    frontend_->Present(display);
    expected = test::Presented(FromRgb(platform::RenderGraphics(display)), cell_width, width, 400);
    EXPECT_EQ(test::DifferentPixels(Shown(expected), expected), 0);
    frontend_.reset();
  }
}

TEST_F(WindowTest, ResizedWindowScalesByWholeNumbersInBlack) {
  Open();
  TextScreen screen;
  frontend_->Present(screen.display);
  test::Picture text = FromRgb(platform::RenderText(screen.display, 9));
  ASSERT_TRUE(test::Xdotool({"windowsize", "--sync", window_, "1500", "900"}));
  test::Picture expected = test::Scaled(text, 2, 2, 1500, 900);
  test::Picture shown = Shown(expected);
  EXPECT_EQ(test::DifferentPixels(shown, expected), 0) << shown.width << "x" << shown.height;
}

// Resized (as full screen resizes it), a 4:3 window fills the largest 4:3
// area at any size: 1600x1200 with three rows a line, or 933x700.
TEST_F(WindowTest, ResizedFourThirdsWindowFillsItAtAnySize) {
  Open(9, 1, true);
  TextScreen screen;
  frontend_->Present(screen.display);
  test::Picture text = FromRgb(platform::RenderText(screen.display, 9));
  for (auto [width, height, content_width, content_height] :
       {std::array{1600, 1200, 1600, 1200}, std::array{1000, 700, 933, 700}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ASSERT_TRUE(test::Xdotool(
        {"windowsize", "--sync", window_, std::to_string(width), std::to_string(height)}));
    test::Picture expected =
        test::Scaled(test::Presented(text, 9, content_width, content_height), 1, 1, width, height);
    test::Picture shown = Shown(expected);
    EXPECT_EQ(test::DifferentPixels(shown, expected), 0) << shown.width << "x" << shown.height;
  }
}

TEST_F(WindowTest, ScaleOptionSizesTheWindow) {
  Open(8, 2);
  int width = 0, height = 0;
  ASSERT_TRUE(test::WindowSize(window_, width, height));
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 800);
}

TEST(WindowWithoutDisplayTest, NoWindowIsAClearError) {
  const char* saved = std::getenv("DISPLAY");
  std::string restore = saved ? saved : "";
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  unsetenv("DISPLAY");
  EXPECT_EQ(platform::window::MakeWindow({}, error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  // A display that is named but not there.
  setenv("DISPLAY", ":4321", 1);
  error.clear();
  EXPECT_EQ(platform::window::MakeWindow({}, error), nullptr);
  EXPECT_NE(error.find("display"), std::string::npos) << error;
  if (saved) setenv("DISPLAY", restore.c_str(), 1);
}

}  // namespace
