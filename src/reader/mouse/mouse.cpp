#include "mouse/mouse.h"

#include "platform/mouse_driver.h"

using platform::MouseInterrupt;
using platform::MouseRead;

void MouseInit() {
  MousePresent = MouseInterrupt(0).ax != 0;
}

void MouseShow() {
  MouseInterrupt(1);
}

void MouseHide() {
  MouseInterrupt(2);
}

// The driver keeps a quick press down until the program has read that very
// button, so each reading says which button it is after.
bool MouseLeftDown() {
  return (MouseInterrupt(3, MouseRead::LeftButton).bx & 0x01) != 0;
}

bool MouseRightDown() {
  return (MouseInterrupt(3, MouseRead::RightButton).bx & 0x02) != 0;
}

// Driver units are 8 per text cell in both directions.
uint16_t MouseColumn() {
  return static_cast<uint16_t>((MouseInterrupt(3).cx >> 3) + 1);
}

uint16_t MouseRow() {
  return static_cast<uint16_t>((MouseInterrupt(3).dx >> 3) + 1);
}
