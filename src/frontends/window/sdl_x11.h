// What the window frontend must do on X11 itself, beside SDL.
#pragma once

namespace platform::window {

// Installs the two X error handlers below; before SDL starts, because SDL
// keeps the handler it finds and puts it back just before it closes its
// connections. Harmless when the display is not X11.
//
// SDL wakes its own event wait by sending an X event to the window over a
// second connection. When the window is closed, that event can reach the
// server after the window is gone, and Xlib's default handler would then
// end the process with exit code 1 in the middle of a normal quit: that
// one error is let pass, every other goes to the handler before.
//
// When the connection to the display is lost (the server ended, the
// session closed), Xlib's default would exit at once, and SDL, asked to
// close its window on the way out, would wait for the dead server for
// ever. Instead this is a quit request like a closed window: the reader's
// shutdown runs (its bookmarks are saved) and nothing touches the display
// again.
void InstallXErrorHandlers();

// Whether the display's connection was lost.
bool DisplayLost();

}  // namespace platform::window
