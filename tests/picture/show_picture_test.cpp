#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "picture/pcx_fixture.h"
#include "picture/picture.h"
#include "platform/bios_video.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "support/harness.h"
#include "support/null_frontend.h"

namespace {

using platform::InputEvent;

// What one present showed: the mode, entry 1 of the DAC and one pixel.
struct Shown {
  bool graphics;
  uint8_t green_of_entry_1;
  uint8_t pixel_8;
};

InputEvent Key(uint8_t ascii) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.ascii = ascii;
  return event;
}

InputEvent LeftButton(bool down) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.buttons = down ? 1 : 0;
  return event;
}

// A machine on an issue directory holding GFX\DIAG.PCX, the mouse probed.
class ShowPictureTest : public ::testing::Test {
 protected:
  void Start(bool pointer) {
    issue_.Write("GFX/DIAG.PCX", test::DiagonalPicture());
    platform::MachineOptions options;
    options.issue_dir = issue_.path();
    platform::NullFrontend::Settings settings;
    settings.has_pointer = pointer;
    settings.on_present = [this](const platform::DisplayState& display) {
      shown_.push_back({display.graphics, display.dac[4], display.vga_pixels[8]});
    };
    auto frontend = std::make_unique<platform::NullFrontend>(settings);
    frontend_ = frontend.get();
    platform::StartMachine(options, std::move(frontend));
    MouseInit();
  }
  void TearDown() override {
    platform::StopMachine();
    MousePresent = false;
  }
  void Show(const char* path, uint8_t in_colour = 1) {
    CountedString<255> name;
    name.Assign(path);
    ShowPicture(name, in_colour);
  }

  test::ScratchDir issue_;
  platform::NullFrontend* frontend_ = nullptr;  // hands out the events queued for it
  std::vector<Shown> shown_;
};

TEST_F(ShowPictureTest, DrawsWhileBlackThenFadesInAndOutOnRetraces) {
  Start(true);
  frontend_->events = {Key(27)};
  Show("GFX\\DIAG.PCX");

  // Entry 1 is (1, 254, 0). Each step is presented at the next retrace
  // wait; the last black step is followed by the mode change at once.
  std::vector<int> expected = {0};
  for (int step = 1; step <= 16; ++step) expected.push_back((254 * step + 8) / 64);
  for (int step = 15; step >= 1; --step) expected.push_back((254 * step + 8) / 64);
  std::vector<int> greens;
  for (const auto& shown : shown_) {
    if (!shown.graphics) continue;
    greens.push_back(shown.green_of_entry_1);
    EXPECT_EQ(shown.pixel_8, 1) << "the picture is drawn before any colour shows";
  }
  EXPECT_EQ(greens, expected);
  platform::PresentIfChanged();
  EXPECT_FALSE(shown_.back().graphics);
}

TEST_F(ShowPictureTest, KeysWaitingAreEmptiedButLaterOnesKept) {
  Start(true);
  // Two keys typed before the picture, one typed after it.
  InputEvent first = Key('a');
  first.more = true;
  frontend_->events = {first, Key('b'), Key('c')};
  ASSERT_TRUE(platform::KeyPressed());
  Show("GFX\\DIAG.PCX");
  ASSERT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'c');
}

TEST_F(ShowPictureTest, LeftButtonEndsTheWaitOnlyWithAMouse) {
  for (bool pointer : {true, false}) {
    SCOPED_TRACE(pointer ? "mouse" : "no mouse");
    Start(pointer);
    frontend_->events = {LeftButton(true), LeftButton(false), Key('k')};
    Show("GFX\\DIAG.PCX");
    // With a mouse the key was never needed; without one it ended the wait.
    EXPECT_EQ(frontend_->events.size(), pointer ? 2u : 0u);
    TearDown();
  }
}

TEST_F(ShowPictureTest, UnreadablePictureIsSkippedWithAReport) {
  Start(true);
  issue_.Write("GFX/SHORT.PCX", std::string(127, '\x0A'));
  issue_.Write("GFX/DIR.PCX/x", "");
  struct Case {
    const char* path;
    const char* report;
  };
  for (Case c : {Case{"GFX\\NONE.PCX", "zara10: GFX\\NONE.PCX: runtime error 2\n"},
                 Case{"GFX\\SHORT.PCX", "zara10: GFX\\SHORT.PCX: runtime error 100\n"},
                 Case{"GFX\\DIR.PCX", "zara10: GFX\\DIR.PCX: runtime error 5\n"}}) {
    frontend_->events = {Key('k')};
    ::testing::internal::CaptureStderr();
    Show(c.path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
    EXPECT_EQ(platform::VideoMode(), platform::kTextMode);
    EXPECT_EQ(frontend_->events.size(), 1u) << c.path << ": no wait for a key";
  }
  // The failures are taken: the next picture shows as usual.
  frontend_->events = {Key('k')};
  Show("GFX\\DIAG.PCX");
  EXPECT_TRUE(frontend_->events.empty());
}

}  // namespace
