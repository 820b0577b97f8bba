// The window frontend is a module of its own, loaded only when a window is
// wanted, so that a terminal or headless run loads no SDL, X, Wayland or
// audio library, and a machine without a desktop installs the reader
// without them. This is what the reader and the module agree on.
//
// The module is linked against nothing of the platform: it uses the
// reader's own copy, which the reader exports to it (one machine, one quit
// request, one clock).
#pragma once

#include <string>

#include "platform/frontends.h"

namespace platform {

// The module's one entry, found under this C name.
inline constexpr char kWindowModuleEntry[] = "zara10_window_frontend";
// Makes the window frontend, or returns null and sets error. A module of
// another version than the reader's (version) refuses: it was built
// against another platform.
using WindowModuleEntry = Frontend* (*)(const FrontendOptions& options, std::string& error,
                                        const char* version);

}  // namespace platform

// Under AddressSanitizer: SDL's start leaves a block of libdbus's own
// allocated for good (SDL 2.26 does not shut D-Bus down at quit), which the
// leak checker would report at every exit of a program with a window. The
// loader and the frontend both include this (a weak definition, so that a
// program may hold both), so every program that can open a window has it:
// the reader, and the tests that link the frontend itself. The leak
// checker asks the program, never a module it loaded.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif
