// Which mouse reports reach the program: only those on a cell of the grid
// the terminal shows. A click in the margin of a larger terminal, or on a
// row that a short one leaves out, does nothing (it must not act on the
// nearest edge cell); a button pressed inside and let go outside is let go
// where the pointer last was inside.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::terminal {

struct GridArea {
  int first_row = 0, last_row = 24;  // the grid rows shown, 0-based, inclusive
  int columns = 80;
};

// A grid cell, 0-based (a report's may lie outside), with the buttons held
// (bit 0 left, bit 1 right).
struct GridPointer {
  int column = 0, row = 0;
  uint8_t buttons = 0;
};

class PointerArea {
 public:
  // The pointer the program is to see after a report, or nothing.
  std::optional<GridPointer> Take(const GridPointer& report, const GridArea& area);

 private:
  uint8_t reported_ = 0;      // the buttons of the last report
  uint8_t ignored_ = 0;       // pressed outside: the program never sees them
  uint8_t delivered_ = 0;     // the buttons the program last saw
  int column_ = 0, row_ = 0;  // where the program last saw the pointer
};

}  // namespace platform::terminal
