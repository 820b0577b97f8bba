// The window and the terminal frontends are modules of their own, loaded
// only when one of them is wanted: a terminal or headless run loads no SDL,
// X, Wayland or audio library, a headless run (and --version) no curses or
// picture library either, and a machine without a desktop installs the
// reader without the window's.
//
// This is all that the reader and a module agree on: one plain C table each
// way, function pointers with a `self`, capability flags read once, and the
// size and alignment of every type that crosses, checked on both sides at
// load, so that neither depends on how the other's compiler laid out a C++
// type: no vtable, no library type, no exception crosses. The display and
// the input event cross as the plain structs of platform/frontend.h; a
// field added to one changes its size, and a module built before is refused
// with a message that says so.
//
// A module carries its own copy of the frontends' shared layer (keys,
// looks, renderer, code page); what must be the reader's own (one quit
// request, one place for reports) comes in the host table.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The size and alignment of one type as the side that filled a table saw it.
typedef struct Zara10Shape {
  uint32_t size;
  uint32_t align;
} Zara10Shape;

// First in both tables, so that it can be read whatever follows it.
typedef struct Zara10ModuleShapes {
  const char* version;        // the project's version
  Zara10Shape host;           // Zara10ModuleHost
  Zara10Shape options;        // Zara10ModuleOptions
  Zara10Shape frontend;       // Zara10Frontend
  Zara10Shape display_state;  // platform::DisplayState
  Zara10Shape input_event;    // platform::InputEvent
} Zara10ModuleShapes;

// What the reader lends a module.
typedef struct Zara10ModuleHost {
  Zara10ModuleShapes shapes;
  int (*quit_request_fd)(void);
  void (*quit_now)(void);  // never returns
  void (*report_error)(const char* line);
} Zara10ModuleHost;

// The options a module needs, as plain values.
typedef struct Zara10ModuleOptions {
  int32_t scale;
  int32_t fullscreen;
  int32_t cell_width;
  int32_t four_thirds;
  int32_t term_graphics;  // a platform::TerminalPictures
} Zara10ModuleOptions;

// What a frontend is, answered once when it is made (0 or 1 each).
typedef struct Zara10FrontendCaps {
  uint8_t has_pointer;
  uint8_t draws_blink;
  uint8_t virtual_clock;
  uint8_t owns_terminal;
} Zara10FrontendCaps;

// The frontend a module made: its calls, each with the module's own self.
typedef struct Zara10Frontend {
  Zara10ModuleShapes shapes;  // the module's
  void* self;
  Zara10FrontendCaps caps;
  void (*present)(void* self, const void* display_state);
  // Fills the event and returns 1 when one came within timeout_ms.
  int (*wait_event)(void* self, void* input_event, int32_t timeout_ms);
  void (*bell)(void* self);
  void (*prepare_file)(void* self, const char* dos_path, size_t length);
  void (*destroy)(void* self);
} Zara10Frontend;

// Each module's one entry, found under its C name: fills frontend and
// returns 1, or returns 0 with a message in error (at most error_size
// bytes with its terminating zero).
typedef int (*Zara10ModuleEntry)(const Zara10ModuleHost* host, const Zara10ModuleOptions* options,
                                 Zara10Frontend* frontend, char* error, size_t error_size);

#ifdef __cplusplus
}  // extern "C"

#include <memory>
#include <string>
#include <type_traits>

#include "frontends/frontends.h"

namespace platform {

static_assert(std::is_standard_layout_v<DisplayState> && std::is_trivially_copyable_v<DisplayState>,
              "DisplayState crosses to modules as plain data");
static_assert(std::is_standard_layout_v<InputEvent> && std::is_trivially_copyable_v<InputEvent>,
              "InputEvent crosses to modules as plain data");

inline constexpr char kWindowModuleEntry[] = "zara10_window_frontend";
inline constexpr char kTerminalModuleEntry[] = "zara10_terminal_frontend";

// The shapes of this side, of the project's version given.
template <typename T>
constexpr Zara10Shape ShapeOf() {
  return {static_cast<uint32_t>(sizeof(T)), static_cast<uint32_t>(alignof(T))};
}
inline Zara10ModuleShapes OwnShapes(const char* version) {
  return {version,
          ShapeOf<Zara10ModuleHost>(),
          ShapeOf<Zara10ModuleOptions>(),
          ShapeOf<Zara10Frontend>(),
          ShapeOf<DisplayState>(),
          ShapeOf<InputEvent>()};
}

// Whether a module's shapes are the reader's; otherwise why (for the
// frontend named), as one line that says what to install. Both sides ask.
bool ShapesMatch(const Zara10ModuleShapes& reader, const Zara10ModuleShapes& module,
                 const char* frontend, std::string& why);

// The module's side, compiled into every module: checks the host, keeps it
// for the services a frontend calls, makes the frontend with make and
// hands it over in the table.
using MakeModuleFrontend = std::unique_ptr<Frontend> (*)(const FrontendOptions& options,
                                                         std::string& error);
int EnterModule(const char* frontend, const Zara10ModuleHost* host,
                const Zara10ModuleOptions* options, Zara10Frontend* table, char* error,
                size_t error_size, MakeModuleFrontend make);

// The reader's side: the module at path (its entry named entry_name) made
// into a Frontend, or null with error set; missing is what to say when
// nothing lies at path.
std::unique_ptr<Frontend> LoadFrontendModule(const std::string& path, const char* entry_name,
                                             const char* missing, const FrontendOptions& options,
                                             std::string& error);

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

#endif  // __cplusplus
