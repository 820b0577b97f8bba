/*
 * Checks the two calculations behind the viewer's position display: how far through the article
 * the top line is, and a number fitted into a fixed-width field.
 */
#include <gtest/gtest.h>

#include <string>

#include "viewer/position.h"
#include "viewer/status_line.h"

namespace {

TEST(PositionPercent, RoundsHalvesUpAndReachesHundredAtTheLastPage) {
  struct Case {
    int16_t line_count, top_line;
    int32_t percent;
  } cases[] = {
      {100, 1, 0},
      {100, 40, 51},
      {100, 77, 99},
      {100, 78, 100},
      {31, 2, 13},
      {31, 5, 50},
      {31, 9, 100},
      {24, 1, 0},
      {24, 2, 100},
      {23, 1, 100},
      {10, 1, 100},
      {1, 1, 100},
      {300, 276, 99},
      {300, 277, 100},
      {300, 278, 100},
      // Far beyond the end, as an unclamped start line can be.
      {100, 5000, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PositionPercent(c.top_line, c.line_count), c.percent)
        << c.line_count << " lines, top " << c.top_line;
  }
}

TEST(PositionPercent, NoDivisionByZeroBelowLineOne) {
  EXPECT_EQ(PositionPercent(0, 23), 100);
  EXPECT_EQ(PositionPercent(-5, 10), 100);
  EXPECT_EQ(PositionPercent(0, 24), -100);
}

TEST(RightAligned, ShowsTheLastCharactersOfTheNumber) {
  struct Case {
    int32_t number;
    int width;
    const char* field;
  } cases[] = {
      {1, 4, "   1"},  {57, 4, "  57"}, {9999, 4, "9999"}, {12345, 4, "2345"}, {32767, 4, "2767"},
      {-3, 4, "  -3"}, {0, 3, "  0"},   {51, 3, " 51"},    {100, 3, "100"},
  };
  for (const Case& c : cases) {
    char field[8];
    RightAligned(c.number, field, c.width);
    // The width is passed explicitly, so the field needs no terminator.
    EXPECT_EQ(std::string(field, c.width), c.field) << c.number;
  }
}

}  // namespace
