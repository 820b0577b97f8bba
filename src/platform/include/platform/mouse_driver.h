// The mouse driver, interrupt 33h functions 0 to 3.
#pragma once

#include <cstdint>

namespace platform {

struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// What the caller of function 3 will look at. A press stays down until the
// program has read that button, so a click between two polls is not lost.
enum class MouseRead : uint8_t { Position, LeftButton, RightButton };

// Function 0: reset; AX = FFFFh when a pointer exists, else 0. The pointer
//   is left hidden (visibility counter -1).
// Function 1: show (counter + 1, at most 0). Function 2: hide (counter - 1).
// Function 3: BX = buttons (bit 0 left, bit 1 right), CX = x 0..639,
//   DX = y 0..199, in driver units (8 per text cell).
MouseRegisters MouseInterrupt(uint16_t function, MouseRead read = MouseRead::Position);

}  // namespace platform
