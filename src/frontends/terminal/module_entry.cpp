// The terminal module's entry: what the reader's loader finds by name. Built
// into the module only, never into a program.
#include <type_traits>

#include "frontends/frontend_module.h"
#include "terminal_frontend.h"

extern "C" __attribute__((visibility("default"))) int zara10_terminal_frontend(
    const Zara10ModuleHost* host, const Zara10ModuleOptions* options, Zara10Frontend* frontend,
    char* error, size_t error_size) {
  return platform::EnterModule("terminal", host, options, frontend, error, error_size,
                               &platform::terminal::MakeTerminal);
}

// The name is fixed by the loader; the type is checked here.
static_assert(std::is_same_v<decltype(&zara10_terminal_frontend), Zara10ModuleEntry>);
