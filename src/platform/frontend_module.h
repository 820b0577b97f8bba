// The window and the terminal frontends are modules of their own, loaded
// only when one of them is wanted: a terminal or headless run loads no SDL,
// X, Wayland or audio library, a headless run (and --version) no curses or
// picture library either, and a machine without a desktop installs the
// reader without the window's. This is what the reader and a module agree
// on.
//
// A module is linked against nothing of the platform: it uses the reader's
// own copy, which the reader exports to it (one machine, one quit request,
// one clock).
#pragma once

#include <string>

#include "platform/frontends.h"

namespace platform {

// Each module's one entry, found under its C name.
inline constexpr char kWindowModuleEntry[] = "zara10_window_frontend";
inline constexpr char kTerminalModuleEntry[] = "zara10_terminal_frontend";
// Makes the frontend, or returns null and sets error. A module of another
// version than the reader's (version) refuses: it was built against
// another platform.
using FrontendModuleEntry = Frontend* (*)(const FrontendOptions& options, std::string& error,
                                          const char* version);

// The module's side of that check, compiled into the module: true when the
// reader's version is the module's own (mine), else false with error set.
inline bool SameVersion(const char* frontend, const char* mine, const char* version,
                        std::string& error) {
  if (std::string(version) == mine) return true;
  error = std::string("the ") + frontend + " frontend is version " + mine + ", this zara10 is " +
          version + ": install the same version of both";
  return false;
}

}  // namespace platform

// Under AddressSanitizer: SDL's start leaves a block of libdbus's own
// allocated for good (SDL 2.26 does not shut D-Bus down at quit), which the
// leak checker would report at every exit of a program with a window. The
// loader and the window frontend both include this (a weak definition, so
// that a program may hold both), so every program that can open a window
// has it: the reader, and the tests that link the frontend itself. The leak
// checker asks the program, never a module it loaded.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
