#include "terminal/pointer_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

// What the program sees of a run of reports, as "column,row,buttons" or "-"
// for a report it does not see.
std::string Seen(const std::vector<GridPointer>& reports, const GridArea& area = {}) {
  PointerArea pointer;
  std::string out;
  for (const GridPointer& report : reports) {
    if (!out.empty()) out += ' ';
    if (std::optional<GridPointer> seen = pointer.Take(report, area)) {
      out += std::to_string(seen->column) + "," + std::to_string(seen->row) + "," +
             std::to_string(seen->buttons);
    } else {
      out += "-";
    }
  }
  return out;
}

TEST(PointerArea, OnlyTheShownGridIsClicked) {
  // Inside: as it came; the corners are inside.
  EXPECT_EQ(Seen({{0, 0, 1}, {0, 0, 0}, {79, 24, 2}, {79, 24, 0}}), "0,0,1 0,0,0 79,24,2 79,24,0");
  // The margins of a larger terminal: press and release are both nothing.
  EXPECT_EQ(Seen({{41, 29, 1}, {41, 29, 0}, {-3, 5, 2}, {-3, 5, 0}, {80, 3, 1}, {80, 3, 0}}),
            "- - - - - -");
  // A short terminal: rows 2-24 shown, row 25 (index 24) is outside.
  GridArea short_area;
  short_area.first_row = 1;
  short_area.last_row = 23;
  EXPECT_EQ(Seen({{10, 24, 1}, {10, 24, 0}, {10, 23, 1}, {10, 23, 0}}, short_area),
            "- - 10,23,1 10,23,0");
}

TEST(PointerArea, ButtonsCrossingTheEdgeStayConsistent) {
  // Pressed inside, dragged out, let go outside: the release comes where
  // the pointer was last inside; the moves outside are nothing.
  EXPECT_EQ(Seen({{5, 24, 1}, {5, 30, 1}, {6, 31, 0}}), "5,24,1 - 5,24,0");
  // Pressed outside and dragged in: the button is not the program's, the
  // pointer's moves inside are.
  EXPECT_EQ(Seen({{5, 30, 1}, {5, 20, 1}, {5, 21, 0}}), "- 5,20,0 5,21,0");
  // The left pressed inside, the right outside while it is held.
  EXPECT_EQ(Seen({{5, 5, 1}, {90, 5, 3}, {5, 5, 3}, {5, 5, 2}, {5, 5, 0}}),
            "5,5,1 - 5,5,1 5,5,0 5,5,0");
}

}  // namespace
}  // namespace platform::terminal
