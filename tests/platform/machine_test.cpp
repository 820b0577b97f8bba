#include "platform/machine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/fake_frontend.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/random.h"
#include "platform/vga.h"

namespace {

void Hook() {
  // Polls inside the hook must not start the hook again.
  platform::PortRead(0x3DA);
  platform::MouseInterrupt(3);
  std::fputs("hook ran\n", stderr);
}

TEST(MachineDeathTest, QuitEventRunsTheHookAtTheNextPollAndExitsWithZero) {
  using Poll = void (*)();
  const Poll polls[] = {
      [] { platform::KeyPressed(); },
      [] { platform::ReadKey(); },
      [] { platform::MouseInterrupt(3); },
      [] {
        for (int i = 0; i < 4; ++i) platform::PortRead(0x3DA);
      },
  };
  for (Poll poll : polls) {
    auto run = [poll] {
      test::FakeMachine machine({}, {}, true, /*quit_at_end=*/true);
      platform::SetQuitHook(Hook);
      platform::IdlePoll();  // takes the quit request
      std::fputs("not yet\n", stderr);
      platform::RequestQuit();  // and again, as a signal would
      poll();
      std::fputs("after the poll\n", stderr);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^hook ran\n$");
  }
}

TEST(MachineDeathTest, SigtermAsksToQuit) {
  auto run = [] {
    test::FakeMachine machine;
    platform::SetQuitHook(Hook);
    std::raise(SIGTERM);
    std::fputs("still here\n", stderr);
    platform::KeyPressed();
    std::fputs("after the poll\n", stderr);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^still here\nhook ran\n$");
}

TEST(Machine, PresentsOnlyWhenSomethingChanged) {
  test::FakeMachine machine;
  platform::IdlePoll();
  EXPECT_EQ(machine.record->presents, 1);
  platform::IdlePoll();
  platform::PresentIfChanged();
  EXPECT_EQ(machine.record->presents, 1);
  platform::PokeByte(0xB800, 3998, 'Z');
  platform::KeyPressed();
  EXPECT_EQ(machine.record->presents, 2);
  EXPECT_EQ(machine.record->shown.text[3998], 'Z');
  // Memory the display does not show changes nothing.
  platform::PokeByte(0xB000, 0, 'M');
  platform::PokeByte(0xA000, 0, 1);
  platform::PortWrite(0x3C8, 0);
  platform::PortWrite(0x3C9, 63);
  platform::IdlePoll();
  EXPECT_EQ(machine.record->presents, 2);
}

TEST(Machine, HeadlessIdlePollsAdvanceTheVirtualClockByAFrame) {
  test::FakeMachine machine;
  uint64_t before = platform::FrameCount();
  for (int i = 0; i < 10; ++i) platform::KeyPressed();
  EXPECT_EQ(platform::FrameCount(), before + 10);
}

TEST(Machine, RandomIsRepeatableWithASeedAndInRange) {
  platform::MachineOptions options;
  options.seed = 42;
  std::vector<uint32_t> first, second;
  for (std::vector<uint32_t>* run : {&first, &second}) {
    test::FakeMachine machine(options);
    platform::Randomize();
    for (int i = 0; i < 200; ++i) run->push_back(platform::Random(100));
  }
  EXPECT_EQ(first, second);
  for (uint32_t value : first) EXPECT_LT(value, 100u);
  EXPECT_EQ(platform::Random(0), 0u);
}

}  // namespace

namespace {

TEST(Machine, LiveIdleWaitsHaveNoDeadlineAndNoneWhenBusy) {
  test::FakeMachine machine({}, {test::KeyEvent('a', 0, true), test::KeyEvent('b')}, true, false,
                            /*virtual_clock=*/false);
  EXPECT_TRUE(platform::KeyPressed());  // idle: waits for input, gets both keys
  EXPECT_EQ(platform::ReadKey(), 'a');
  platform::IdlePoll();  // 'b' is still waiting: the frontend is asked without waiting
  EXPECT_EQ(platform::ReadKey(), 'b');
  EXPECT_FALSE(platform::KeyPressed());
  const std::vector<int> expected = {-1, 0, 0, -1};
  EXPECT_EQ(machine.record->timeouts_ms, expected);
}

// What may change without input bounds the idle wait: the next frame for a
// program that watches time or holds a button, the next blink edge for a
// frontend that draws blinking. Once it is over, the wait has no deadline.
TEST(Machine, LiveIdleWaitsEndWhenSomethingCanChangeWithoutInput) {
  constexpr int kFrameMs = 15, kCharBlinkMs = 16 * 1000 / 70 + 1;
  const struct {
    const char* what;
    void (*before)(test::FakeMachine&);
    int most_ms;  // the first wait's bound; 0 = no deadline
    bool again;   // the second wait is bounded too
  } cases[] = {
      {"nothing", [](test::FakeMachine&) {}, 0, false},
      {"clock read", [](test::FakeMachine&) { platform::ClockMs(); }, kFrameMs, false},
      {"frame count read", [](test::FakeMachine&) { platform::FrameCount(); }, kFrameMs, false},
      {"retrace read", [](test::FakeMachine&) { platform::PortRead(0x3DA); }, kFrameMs, false},
      {"button held",
       [](test::FakeMachine& m) {
         m.frontend->events.push_back(test::MouseEvent(0, 0, 1));
         platform::IdlePoll();
         platform::MouseInterrupt(3, platform::MouseRead::LeftButton);
       },
       kFrameMs, true},
      {"blinking cell, window",
       [](test::FakeMachine& m) {
         m.frontend->settings().draws_blink = true;
         platform::SegmentMemory(platform::kColourTextSegment)[1] = 0x87;
       },
       kCharBlinkMs, true},
      {"blinking cell, terminal",
       [](test::FakeMachine&) { platform::SegmentMemory(platform::kColourTextSegment)[1] = 0x87; },
       0, false},
  };
  for (const auto& c : cases) {
    test::FakeMachine machine({}, {}, true, false, /*virtual_clock=*/false);
    c.before(machine);
    machine.record->timeouts_ms.clear();
    platform::IdlePoll();
    platform::IdlePoll();
    const std::vector<int>& waits = machine.record->timeouts_ms;
    ASSERT_EQ(waits.size(), 2u) << c.what;
    if (c.most_ms == 0) {
      EXPECT_EQ(waits[0], -1) << c.what;
    } else {
      EXPECT_GE(waits[0], 0) << c.what;
      EXPECT_LE(waits[0], c.most_ms) << c.what;
    }
    EXPECT_EQ(waits[1] >= 0, c.again) << c.what << ": " << waits[1];
  }
}

TEST(Machine, OnlyRepeatedButtonReadsAreABusyLoop) {
  test::FakeMachine machine({}, {}, true, false, /*virtual_clock=*/false);
  using platform::MouseRead;
  auto read = [](MouseRead what) { platform::MouseInterrupt(3, what); };
  // Passes of an input loop at work: different reads, never an idle point.
  for (int pass = 0; pass < 3; ++pass) {
    for (MouseRead what : {MouseRead::LeftButton, MouseRead::Position, MouseRead::Position,
                           MouseRead::LeftButton, MouseRead::RightButton}) {
      read(what);
    }
  }
  EXPECT_TRUE(machine.record->timeouts_ms.empty());
  // Spinning on one button: an idle point, but one that waits a frame at
  // most, in case the program is not idle after all.
  for (int i = 0; i < 5; ++i) read(MouseRead::LeftButton);
  ASSERT_EQ(machine.record->timeouts_ms.size(), 1u);
  EXPECT_GE(machine.record->timeouts_ms[0], 0);
  EXPECT_LE(machine.record->timeouts_ms[0], 15);
}

TEST(Machine, LiveRetraceBitAlternatesWhenPolled) {
  test::FakeMachine machine({}, {}, true, false, /*virtual_clock=*/false);
  uint8_t previous = platform::PortRead(0x3DA) & 0x08;
  for (int i = 0; i < 6; ++i) {
    uint8_t bit = platform::PortRead(0x3DA) & 0x08;
    EXPECT_NE(bit, previous) << i;  // a spinning read waits for the next edge
    previous = bit;
  }
}

}  // namespace

namespace {

void WaitingHook() {
  std::fputs("in hook\n", stderr);
  platform::ReadKey();  // no key will come: the frontend only says quit
  std::fputs("after the key\n", stderr);
}

TEST(MachineDeathTest, AQuitWhileTheHookWaitsForInputEndsTheRun) {
  auto run = [] {
    test::FakeMachine machine({}, {}, true, /*quit_at_end=*/true);
    platform::SetQuitHook(WaitingHook);
    platform::KeyPressed();
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^in hook\n$");
}

// A quit request waits for a real poll; it never cuts into a hide/show
// bracket.
TEST(MachineDeathTest, HideAndShowAreNoPolls) {
  auto run = [] {
    test::FakeMachine machine;
    platform::SetQuitHook([] { std::fputs("hook ran\n", stderr); });
    platform::MouseInterrupt(0);
    platform::RequestQuit();
    platform::MouseInterrupt(2);
    platform::MouseInterrupt(1);
    std::fputs("bracket done\n", stderr);
    platform::KeyPressed();  // a poll: the quit is taken here
    std::fputs("not reached\n", stderr);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^bracket done\nhook ran\n$");
}

}  // namespace

namespace {

TEST(MachineDeathTest, AFailedCheckIsARunTimeErrorAfterTheQuitHook) {
  auto run = [] {
    test::FakeMachine machine;
    platform::SetQuitHook([] { std::fputs("saved\n", stderr); });
    platform::DosFile file;
    platform::FileOpen(file, "GFX\\NONE.PCX");
    platform::CheckIoResult("GFX\\NONE.PCX");
    std::fputs("went on\n", stderr);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(3), "^saved\nRuntime error 3: GFX.NONE.PCX\n$");
}

}  // namespace

namespace {

std::string Drain(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

TEST(Machine, ReportsWaitForAFrontendThatOwnsTheTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  fcntl(master, F_SETFL, O_NONBLOCK);
  int saved_stderr = dup(STDERR_FILENO);
  dup2(slave, STDERR_FILENO);
  std::string before_stop, after_stop;
  {
    test::FakeMachine machine;
    machine.frontend->settings().owns_terminal = true;
    platform::ReportError("zara10: held back");
    before_stop = Drain(master);
    platform::StopMachine();
    after_stop = Drain(master);
  }
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  close(slave);
  close(master);
  EXPECT_EQ(before_stop, "");
  EXPECT_EQ(after_stop.find("zara10: held back"), 0u) << after_stop;
}

}  // namespace
