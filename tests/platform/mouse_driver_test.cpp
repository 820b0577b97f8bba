#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include "platform/fake_frontend.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

using platform::MouseInterrupt;
using platform::MouseRead;
using test::MouseEvent;

bool LeftDown() {
  return MouseInterrupt(3, MouseRead::LeftButton).bx & 1;
}
bool RightDown() {
  return MouseInterrupt(3, MouseRead::RightButton).bx & 2;
}

TEST(MouseDriver, ProbeAnswersByThePointerAndHidesIt) {
  {
    test::FakeMachine machine({}, {}, /*has_pointer=*/false);
    EXPECT_EQ(MouseInterrupt(0).ax, 0);
  }
  test::FakeMachine machine;
  EXPECT_EQ(MouseInterrupt(0).ax, 0xFFFF);
  platform::PresentIfChanged();
  EXPECT_FALSE(machine.record->shown.state.pointer_visible);
}

TEST(MouseDriver, VisibilityCounterShowsOnlyAtZero) {
  test::FakeMachine machine;
  MouseInterrupt(0);
  struct Step {
    uint16_t function;
    bool visible;
  };
  // Hides nest; shows never push the counter above zero.
  const Step steps[] = {{1, true}, {1, true}, {2, false}, {2, false}, {1, false}, {1, true}};
  for (const Step& step : steps) {
    MouseInterrupt(step.function);
    platform::PresentIfChanged();
    EXPECT_EQ(machine.record->shown.state.pointer_visible, step.visible) << step.function;
  }
}

TEST(MouseDriver, PositionInDriverUnitsOnWholeCells) {
  test::FakeMachine machine({}, {MouseEvent(639, 199, 0)});
  MouseInterrupt(0);
  platform::IdlePoll();
  platform::MouseRegisters state = MouseInterrupt(3);
  EXPECT_EQ(state.cx, 632);
  EXPECT_EQ(state.dx, 192);
  EXPECT_EQ((state.cx >> 3) + 1, 80);
  EXPECT_EQ((state.dx >> 3) + 1, 25);
}

TEST(MouseDriver, AQuickClickStaysDownUntilReadAsDown) {
  // Press and release arrive together, before the program looks.
  test::FakeMachine machine({}, {MouseEvent(80, 40, 1, 1, true), MouseEvent(80, 40, 0)});
  MouseInterrupt(0);
  platform::IdlePoll();
  EXPECT_EQ(MouseInterrupt(3, MouseRead::Position).bx & 1, 1);  // position reads do not count
  EXPECT_TRUE(LeftDown());
  EXPECT_FALSE(LeftDown());
}

TEST(MouseDriver, AHoldLastsForItsReadsAndBlocksFurtherInput) {
  test::FakeMachine machine(
      {}, {MouseEvent(8, 8, 3, 3, true), MouseEvent(8, 8, 0), test::KeyEvent('k')});
  MouseInterrupt(0);
  platform::IdlePoll();
  for (int i = 0; i < 3; ++i) {
    // The key waits until the press has been read through.
    EXPECT_FALSE(platform::KeyPressed());
    EXPECT_TRUE(LeftDown()) << i;
    EXPECT_TRUE(RightDown()) << i;
  }
  EXPECT_FALSE(LeftDown());
  EXPECT_FALSE(RightDown());
  EXPECT_TRUE(platform::KeyPressed());
}

TEST(MouseDriver, APressNobodyReadsDoesNotHoldUpTheKeyboard) {
  test::FakeMachine machine(
      {}, {MouseEvent(8, 8, 1, 1, true), MouseEvent(8, 8, 0), test::KeyEvent('k')});
  MouseInterrupt(0);
  // A blocking key read that never looks at the mouse still gets its key.
  EXPECT_EQ(platform::ReadKey(), 'k');
}

TEST(MouseDriver, ReleaseBusyLoopsReachTheFrontend) {
  // A button held until the frontend says otherwise: the release loop
  // must keep asking the frontend.
  test::FakeMachine machine({}, {MouseEvent(8, 8, 1)});
  MouseInterrupt(0);
  platform::IdlePoll();
  machine.frontend->events.push_back(MouseEvent(8, 8, 0));
  int reads = 0;
  while (LeftDown() && reads < 100) ++reads;
  EXPECT_LT(reads, 100);
  EXPECT_GE(machine.record->waits, 2);
}

}  // namespace
