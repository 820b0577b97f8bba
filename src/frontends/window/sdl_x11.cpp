#include "sdl_x11.h"

#include <unistd.h>

#include <atomic>

// The platform's headers first: Xlib's macros (None among them) would
// break them.
#include "platform/frontend.h"
#include "platform/runtime.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::window {
namespace {

XErrorHandler previous_handler = nullptr;
bool installed = false;
std::atomic<bool> display_lost = false;  // also read by the quit wake's thread

int OnError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler ? previous_handler(display, error) : 0;
}

// Xlib allows no return from here: the process ends inside.
int OnConnectionLost(Display*) {
  display_lost = true;
  // Only the main thread ends the program; another one that met the lost
  // connection (the quit wake's push) waits here until it does.
  if (gettid() != getpid()) {
    for (;;) pause();
  }
  ReportError("zara10: the connection to the display was lost");
  QuitNow();
}

}  // namespace

void InstallXErrorHandlers() {
  if (installed) return;
  installed = true;
  previous_handler = XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnConnectionLost);
}

bool DisplayLost() {
  return display_lost;
}

}  // namespace platform::window
