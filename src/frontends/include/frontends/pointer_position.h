// Where a pointer over the shown screen lies in the mouse driver's units.
// The window and the page both show the screen scaled to whatever room
// they have; a pointer must land on the same cell in either. Inline: the
// reader itself never calls it, so a definition in the platform library
// would not be linked into the program that the window module runs in.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

struct DriverPosition {
  uint16_t x = 0, y = 0;
};

namespace pointer_detail {

// Written so that NaN fails every comparison and lands on 0, and so that
// nothing out of range is ever converted to an integer.
inline uint16_t Spread(double offset, double extent, int units) {
  if (!(extent > 0)) return 0;
  double unit = std::floor(offset * units / extent);
  if (!(unit >= 0)) return 0;
  if (unit >= units - 1) return static_cast<uint16_t>(units - 1);
  return static_cast<uint16_t>(unit);
}

}  // namespace pointer_detail

// The driver's 640x200 virtual screen spread over the area that shows the
// screen, whatever the mode and the size. x and y count from the area's top
// left corner, in the units of its width and height (window pixels, or a
// page's CSS pixels, which may be fractions). Outside the area, or for a
// position that is not a number, the nearest edge.
inline DriverPosition PointerToDriver(double x, double y, double width, double height) {
  return {pointer_detail::Spread(x, width, 640), pointer_detail::Spread(y, height, 200)};
}

}  // namespace platform
