// The window and the terminal frontends are modules of their own, loaded
// only when one of them is wanted: a terminal or headless run loads no SDL,
// X, Wayland or audio library, a headless run (and --version) no curses or
// picture library either, and a machine without a desktop installs the
// reader without the window's. This is all that the reader and a module
// agree on: plain C types only, checked by version and size, so that
// neither side depends on how the other's compiler laid out a library type.
//
// A module carries its own copy of the frontends' shared layer (keys,
// looks, renderer, code page); what must be the reader's own (one quit
// request, one place for reports) comes in the host table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frontends/frontends.h"

namespace platform {

// What the reader lends a module. size is sizeof(ModuleHost) of the reader.
struct ModuleHost {
  uint32_t size;
  const char* version;  // the project's version: a module of another refuses
  int (*quit_request_fd)();
  void (*quit_now)();  // never returns
  void (*report_error)(const char* line);
};

// The options a module needs, as plain values.
struct ModuleOptions {
  int32_t scale;
  int32_t fullscreen;
  int32_t cell_width;
  int32_t four_thirds;
  int32_t term_graphics;  // a TerminalPictures
};

// Each module's one entry, found under its C name.
inline constexpr char kWindowModuleEntry[] = "zara10_window_frontend";
inline constexpr char kTerminalModuleEntry[] = "zara10_terminal_frontend";
// Makes the frontend, or returns null with a message in error (at most
// error_size bytes with its terminating zero).
using FrontendModuleEntry = Frontend* (*)(const ModuleHost* host, const ModuleOptions* options,
                                          char* error, size_t error_size);

// The module's side, compiled into every module: checks the host, keeps it
// for the services below, and makes the frontend with make.
using MakeModuleFrontend = std::unique_ptr<Frontend> (*)(const FrontendOptions& options,
                                                         std::string& error);
Frontend* EnterModule(const char* frontend, const ModuleHost* host, const ModuleOptions* options,
                      char* error, size_t error_size, MakeModuleFrontend make);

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
