/*
 * Checks how key events become the bytes a program reads, and what happens when the buffer is full
 * or Ctrl-Break arrives. Events are queued in the fake frontend, and the keyboard calls fetch them
 * when polled.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/fake_frontend.h"

namespace {

using test::KeyEvent;

TEST(Keyboard, ExtendedKeysReadAsZeroThenScanCode) {
  // Three keys give four bytes, because only a key whose character is 0 is followed by its scan
  // code.
  test::FakeMachine machine({}, {KeyEvent('a', 0x1E, true), KeyEvent(0, 72, true), KeyEvent(13)});
  const uint8_t expected[] = {'a', 0, 72, 13};
  for (uint8_t byte : expected) {
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), byte);
  }
  EXPECT_FALSE(platform::KeyPressed());
}

TEST(Keyboard, KeysTypedTogetherArriveInOnePoll) {
  test::FakeMachine machine({}, {KeyEvent('x', 0, true), KeyEvent('y')});
  EXPECT_TRUE(platform::KeyPressed());
  // The first event says more follows, so a single poll asks the frontend twice.
  EXPECT_EQ(machine.record->waits, 2);
}

TEST(Keyboard, AFullBufferDropsTheKeyAndRings) {
  std::vector<platform::InputEvent> events;
  // The first 16 events are marked as having more to follow, which brings all 17 in with one poll.
  for (int i = 0; i < 17; ++i) events.push_back(KeyEvent(static_cast<uint8_t>('a' + i), 0, i < 16));
  test::FakeMachine machine({}, events);
  ASSERT_TRUE(platform::KeyPressed());
  // One bell for each dropped key: 15 of the 17 fit, and the newest two are lost.
  EXPECT_EQ(machine.record->bells, 2);
  for (int i = 0; i < platform::kKeyboardBufferKeys; ++i) {
    EXPECT_EQ(platform::ReadKey(), 'a' + i);
  }
  EXPECT_FALSE(platform::KeyPressed());
}

TEST(Keyboard, CtrlBreakIsAKeyOnceBreakCheckingIsOff) {
  platform::InputEvent ctrl_break = KeyEvent(0, 0);
  ctrl_break.ctrl_break = true;
  test::FakeMachine machine({}, {ctrl_break});
  platform::SetBreakCheck(false);
  // Character and scan code are both 0, so the key reads as two zero bytes.
  EXPECT_EQ(platform::ReadKey(), 0);
  EXPECT_EQ(platform::ReadKey(), 0);
}

TEST(KeyboardDeathTest, CtrlBreakEndsTheProgramWhileBreakCheckingIsOn) {
  auto run = [] {
    platform::InputEvent ctrl_break = KeyEvent(0, 0);
    ctrl_break.ctrl_break = true;
    // Built inside the lambda so that the machine exists only in the process that is expected to
    // exit.
    test::FakeMachine machine({}, {ctrl_break});
    platform::ReadKey();
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(130), "");
}

}  // namespace
