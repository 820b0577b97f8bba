// A module's side of the loader's table, compiled into each module (never
// into a program): the machine's services that a frontend calls are here
// the host's, reached through the table the loader handed over.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "frontends/frontend_module.h"
#include "platform/runtime.h"

namespace platform {
namespace {

const ModuleHost* host = nullptr;

void Say(char* error, size_t error_size, const std::string& message) {
  if (error_size == 0) return;
  size_t length = std::min(message.size(), error_size - 1);
  std::memcpy(error, message.data(), length);
  error[length] = '\0';
}

}  // namespace

Frontend* EnterModule(const char* frontend, const ModuleHost* offered, const ModuleOptions* options,
                      char* error, size_t error_size, MakeModuleFrontend make) {
  if (!offered || offered->size != sizeof(ModuleHost) ||
      std::strcmp(offered->version, ZARA10_VERSION) != 0) {
    Say(error, error_size,
        std::string("the ") + frontend + " frontend is version " + ZARA10_VERSION +
            ", this zara10 is " + (offered ? offered->version : "unknown") +
            ": install the same version of both");
    return nullptr;
  }
  host = offered;
  FrontendOptions made;
  made.scale = options->scale;
  made.fullscreen = options->fullscreen != 0;
  made.cell_width = options->cell_width;
  made.four_thirds = options->four_thirds != 0;
  made.term_graphics = static_cast<TerminalPictures>(options->term_graphics);
  std::string why;
  std::unique_ptr<Frontend> made_frontend = make(made, why);
  if (!made_frontend) Say(error, error_size, why);
  return made_frontend.release();
}

int QuitRequestFd() {
  return host->quit_request_fd();
}

void QuitNow() {
  host->quit_now();
  __builtin_unreachable();
}

void ReportError(const std::string& line) {
  host->report_error(line.c_str());
}

}  // namespace platform
