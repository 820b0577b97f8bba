/*
 * Puts a filter in front of Xlib's process-wide error handler.
 */
#include "platform/sdl/sdl_x11.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {
namespace {

XErrorHandler previous_handler = nullptr;

int Handler(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void IgnoreLateWakeupErrors() {
  // A second install would store Handler as its own predecessor, and it would call itself without
  // end.
  if (previous_handler) return;
  previous_handler = XSetErrorHandler(Handler);
}

}  // namespace platform::sdl
