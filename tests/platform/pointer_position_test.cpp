#include "frontends/pointer_position.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

// The page hands over CSS pixels, fractions included, and whatever its box
// measured: an empty or not yet laid out canvas must not throw the pointer
// anywhere but an edge.
TEST(PointerPosition, FractionsAndOddBoxesLandOnTheScreen) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct {
    double x, y, width, height;
    uint16_t driver_x, driver_y;
  } cases[] = {
      {0, 0, 720, 400, 0, 0},
      {8.99, 15.99, 720, 400, 7, 7},           // still the first cell (9 x 16 at 1:1)
      {9.0, 16.0, 720, 400, 8, 8},             // the second cell
      {359.5, 199.5, 359.5, 199.5, 639, 199},  // a fractional box's far edge
      {719.99, 399.99, 720, 400, 639, 199},
      {-3.5, -0.25, 720, 400, 0, 0},  // left of and above the canvas
      {5000, 5000, 720, 400, 639, 199},
      {10, 10, 0, 0, 0, 0},  // no box yet
      {kNan, kNan, 720, 400, 0, 0},
      {10, 10, kNan, -1, 0, 0},
      {kInf, -kInf, 720, 400, 639, 0},
  };
  for (const auto& c : cases) {
    DriverPosition position = PointerToDriver(c.x, c.y, c.width, c.height);
    EXPECT_EQ(position.x, c.driver_x) << c.x << "," << c.y << " over " << c.width;
    EXPECT_EQ(position.y, c.driver_y) << c.x << "," << c.y << " over " << c.height;
  }
}

}  // namespace
}  // namespace platform
