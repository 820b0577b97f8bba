// Keeps the mouse pointer off the screen while a drawing operation writes
// text memory (or a picture is up), so the driver never draws over a
// half-written cell: hidden for the guard's scope, shown again at its end.
// Only when there is a mouse, or when the caller says (the editor's
// monochrome variant makes no mouse calls of its own).
#pragma once

#include "mouse/mouse.h"

class PointerHidden {
 public:
  explicit PointerHidden(bool hide = MousePresent) : hidden_(hide) {
    if (hidden_) MouseHide();
  }
  ~PointerHidden() {
    if (hidden_) MouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool hidden_;
};
