/*
 * Turns raw mouse reports into what the program sees, remembering between calls which held buttons
 * were pressed outside the grid.
 */
#include "pointer_area.h"

namespace platform::terminal {

bool PointerArea::Take(int column, int row, uint8_t buttons, const GridArea& area, int& out_column,
                       int& out_row, uint8_t& out_buttons) {
  auto pressed = static_cast<uint8_t>(buttons & ~reported_);
  reported_ = buttons;
  bool inside =
      column >= 0 && column < area.columns && row >= area.first_row && row <= area.last_row;
  // Pressed in the margin, a button stays hidden even when dragged into the grid, until its
  // release clears the bit.
  if (!inside) ignored_ |= pressed;
  ignored_ &= buttons;
  auto seen = static_cast<uint8_t>(buttons & ~ignored_);
  if (inside) {
    column_ = column;
    row_ = row;
  } else if (seen == delivered_) {
    return false;  // a press, a release or a move out there: nothing
  }
  delivered_ = seen;
  out_column = column_;
  out_row = row_;
  out_buttons = seen;
  return true;
}

}  // namespace platform::terminal
