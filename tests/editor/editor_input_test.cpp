/*
 * Runs tables of cursor keys through two 1-based movers: MoveInMenu returns the new position,
 * while MoveInGrid changes column and row in place and returns whether it took the key.
 */
#include "editor/editor_input.h"

#include <gtest/gtest.h>

#include "common/types.h"

namespace {

TEST(MoveInMenu, WrapsAroundBothEnds) {
  const struct {
    uint8_t current, scan, count, after;
  } cases[] = {
      {1, ScanUp, 12, 12}, {12, ScanDown, 12, 1}, {5, ScanHome, 12, 1}, {5, ScanEnd, 12, 12},
      {1, ScanEnd, 3, 3},  {3, ScanDown, 3, 1},   {2, ScanUp, 3, 1},    {2, ScanLeft, 3, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MoveInMenu(c.current, c.scan, c.count), c.after)
        << int(c.current) << " scan " << int(c.scan);
  }
}

TEST(MoveInGrid, WrapsInBothDirections) {
  const struct {
    uint8_t column, row, scan, column_after, row_after;
  } cases[] = {
      {1, 1, ScanLeft, 32, 1}, {32, 4, ScanRight, 1, 4}, {7, 8, ScanDown, 7, 1},
      {7, 1, ScanUp, 7, 8},    {3, 3, ScanRight, 4, 3},
  };
  for (const auto& c : cases) {
    uint8_t column = c.column, row = c.row;
    EXPECT_TRUE(MoveInGrid(column, row, c.scan, 32, 8));
    EXPECT_EQ(column, c.column_after);
    EXPECT_EQ(row, c.row_after);
  }
  uint8_t column = 5, row = 5;
  // Home is a move in a menu but none in the grid, so the result is false and both arguments must
  // keep their values.
  EXPECT_FALSE(MoveInGrid(column, row, ScanHome, 32, 8));
  EXPECT_EQ(column, 5);
  EXPECT_EQ(row, 5);
}

}  // namespace
