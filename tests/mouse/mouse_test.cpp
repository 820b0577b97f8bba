/*
 * Feeds pointer events to a fake machine and checks that MouseInit detects the pointer and that
 * pixel positions come back as 1-based text cells of 8 by 8 pixels.
 */
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include "platform/fake_frontend.h"
#include "platform/machine.h"

namespace {

TEST(MouseTest, NoPointerMeansNoMouse) {
  test::FakeMachine machine({}, {}, /*has_pointer=*/false);
  // Set beforehand so that MouseInit has to clear it.
  MousePresent = true;
  MouseInit();
  EXPECT_FALSE(MousePresent);
}

TEST(MouseTest, PositionsBecomeTextCellsAndBothButtonsRead) {
  struct Case {
    uint16_t x, y;
    int column, row;
  };
  // The last cell: 639 / 8 + 1 = 80 and 199 / 8 + 1 = 25.
  const Case cases[] = {
      {0, 0, 1, 1}, {7, 7, 1, 1}, {8, 8, 2, 2}, {639, 199, 80, 25}, {320, 100, 41, 13}};
  for (const Case& c : cases) {
    test::FakeMachine machine({}, {test::MouseEvent(c.x, c.y, 3)});
    MouseInit();
    ASSERT_TRUE(MousePresent);
    platform::IdlePoll();  // takes the queued event in
    EXPECT_TRUE(MouseLeftDown()) << c.x;
    EXPECT_TRUE(MouseRightDown()) << c.x;
    EXPECT_EQ(MouseColumn(), c.column) << c.x;
    EXPECT_EQ(MouseRow(), c.row) << c.y;
  }
  MousePresent = false;
}

}  // namespace
