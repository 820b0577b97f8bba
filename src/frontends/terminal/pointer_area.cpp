/*
 * Compares each report's buttons with the last report's, so that a press counts by where it began.
 */
#include "pointer_area.h"

namespace platform::terminal {

std::optional<GridPointer> PointerArea::Take(const GridPointer& report, const GridArea& area) {
  const int column = report.column, row = report.row;
  const uint8_t buttons = report.buttons;
  auto pressed = static_cast<uint8_t>(buttons & ~reported_);
  reported_ = buttons;
  bool inside =
      column >= 0 && column < area.columns && row >= area.first_row && row <= area.last_row;
  if (!inside) ignored_ |= pressed;
  // Ignored until let go: left pressed outside, then dragged in, gives pressed 0, ignored_ 1, seen
  // 0.
  ignored_ &= buttons;
  auto seen = static_cast<uint8_t>(buttons & ~ignored_);
  if (inside) {
    column_ = column;
    row_ = row;
  } else if (seen == delivered_) {
    return std::nullopt;  // a press, a release or a move out there: nothing
  }
  // From outside only a release gets here, so an earlier report inside has set column_ and row_.
  delivered_ = seen;
  return GridPointer{column_, row_, seen};
}

}  // namespace platform::terminal
