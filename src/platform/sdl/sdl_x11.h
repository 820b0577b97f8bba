// What the window frontend must do on X11 itself, beside SDL.
#pragma once

namespace platform::sdl {

// SDL wakes its own event wait by sending an X event to the window over a
// second connection. When the window is closed, that event can reach the
// server after the window is gone, and Xlib's default error handler would
// then end the process with exit code 1 in the middle of a normal quit.
// This lets that one error pass and leaves every other to the handler
// before it. Harmless when the display is not X11.
void IgnoreLateWakeupErrors();

}  // namespace platform::sdl
