// Keeps the mouse pointer off the screen while a drawing operation writes
// text memory, so the driver never draws over a half-written cell.
#pragma once

#include "mouse/mouse.h"

struct PointerHidden {
  PointerHidden() {
    if (MousePresent) MouseHide();
  }
  ~PointerHidden() {
    if (MousePresent) MouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;
};
