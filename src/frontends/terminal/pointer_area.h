// Which mouse reports reach the program: only those on a cell of the grid
// the terminal shows. A click in the margin of a larger terminal, or on a
// row that a short one leaves out, does nothing (it must not act on the
// nearest edge cell); a button pressed inside and let go outside is let go
// where the pointer last was inside.
#pragma once

#include <cstdint>

namespace platform::terminal {

struct GridArea {
  int first_row = 0, last_row = 24;  // the grid rows shown, 0-based, inclusive
  int columns = 80;
};

class PointerArea {
 public:
  // A report at grid cell (column, row), 0-based and possibly outside, with
  // the buttons held after it (bit 0 left, bit 1 right). True with the cell
  // and buttons the program is to see; false when it sees nothing of it.
  bool Take(int column, int row, uint8_t buttons, const GridArea& area, int& out_column,
            int& out_row, uint8_t& out_buttons);

 private:
  uint8_t reported_ = 0;      // the buttons of the last report
  uint8_t ignored_ = 0;       // pressed outside: the program never sees them
  uint8_t delivered_ = 0;     // the buttons the program last saw
  int column_ = 0, row_ = 0;  // where the program last saw the pointer
};

}  // namespace platform::terminal
