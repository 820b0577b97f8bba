// The terminal module's entry: what the reader's loader finds by name.
// Built into the module only, never into a program.
#include <string>
#include <type_traits>

#include "platform/frontend_module.h"
#include "platform/term/term_frontend.h"

extern "C" __attribute__((visibility("default"))) platform::Frontend* zara10_terminal_frontend(
    const platform::FrontendOptions& options, std::string& error, const char* version) {
  // The platform the module calls is the reader's: only the same version
  // has the same one.
  if (!platform::SameVersion("terminal", ZARA10_VERSION, version, error)) return nullptr;
  return platform::term::MakeTerminal(options, error).release();
}

// The name is fixed by the loader; the type is checked here.
static_assert(std::is_same_v<decltype(&zara10_terminal_frontend), platform::FrontendModuleEntry>);
