/*
 * Plays four queued keys into two RunMenu calls and checks the packed result, key code times 2000
 * plus record, and the choice remembered for the group.
 */
#include <gtest/gtest.h>

#include "common/state.h"
#include "menu/menu.h"
#include "mouse/mouse.h"
#include "platform/fake_frontend.h"
#include "shell/catalogue.h"
#include "shell/settings.h"

namespace {

using test::KeyEvent;

constexpr uint8_t kDown = 80;

// Group 4 holds records 36, 37, 38 and 41: its third line is record 38.
TEST(RunMenuTest, ResultIsKeyTimes2000PlusTheHighlightedIndex) {
  test::FakeMachine machine(
      {}, {KeyEvent(0, kDown), KeyEvent(0, kDown), KeyEvent(13, 28), KeyEvent(27, 1)});
  MousePresent = false;
  ScreenSegment = 1;
  DisplayScheme = 0;
  ApplyDefaultScheme();
  FillCatalogue();
  CurrentGroup = 4;
  EXPECT_EQ(RunMenu(4), 13 * 2000 + 38);
  EXPECT_EQ(GroupChoice[4], 3);
  EXPECT_EQ(RunMenu(4), 27 * 2000 + 38);
  EXPECT_EQ(GroupChoice[4], 3);
  EXPECT_EQ(GroupChoice[1], 1);
}

}  // namespace
