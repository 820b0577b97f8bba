// The window module's entry: what the reader's loader finds by name. Built
// into the module only, never into a program.
#include <type_traits>

#include "frontends/frontend_module.h"
#include "window_frontend.h"

extern "C" __attribute__((visibility("default"))) int zara10_window_frontend(
    const Zara10ModuleHost* host, const Zara10ModuleOptions* options, Zara10Frontend* frontend,
    char* error, size_t error_size) {
  return platform::EnterModule("window", host, options, frontend, error, error_size,
                               &platform::window::MakeWindow);
}

// The name is fixed by the loader; the type is checked here.
static_assert(std::is_same_v<decltype(&zara10_window_frontend), Zara10ModuleEntry>);
