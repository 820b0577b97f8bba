// A module's side of the loader's tables, compiled into each module (never
// into a program): the frontend it makes goes out as a C table of
// trampolines, and the machine's services that a frontend calls are here
// the host's, reached through the table the loader handed over.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/frontend_module.h"
#include "platform/runtime.h"

namespace platform {
namespace {

const Zara10ModuleHost* host = nullptr;

void Say(char* error, size_t error_size, const std::string& message) {
  if (error_size == 0) return;
  size_t length = std::min(message.size(), error_size - 1);
  std::memcpy(error, message.data(), length);
  error[length] = '\0';
}

Frontend& Self(void* self) {
  return *static_cast<Frontend*>(self);
}

void Present(void* self, const void* display) {
  Self(self).Present(*static_cast<const DisplayState*>(display));
}

int WaitEvent(void* self, void* event, int32_t timeout_ms) {
  return Self(self).WaitEvent(*static_cast<InputEvent*>(event), timeout_ms) ? 1 : 0;
}

void Bell(void* self) {
  Self(self).Bell();
}

void PrepareFile(void* self, const char* dos_path, size_t length) {
  Self(self).PrepareFile(std::string_view(dos_path, length));
}

void Destroy(void* self) {
  delete static_cast<Frontend*>(self);
}

FrontendOptions CppOptions(const Zara10ModuleOptions& options) {
  FrontendOptions made;
  made.scale = options.scale;
  made.fullscreen = options.fullscreen != 0;
  made.cell_width = options.cell_width;
  made.four_thirds = options.four_thirds != 0;
  made.term_graphics = static_cast<TerminalPictures>(options.term_graphics);
  return made;
}

}  // namespace

int EnterModule(const char* frontend, const Zara10ModuleHost* offered,
                const Zara10ModuleOptions* options, Zara10Frontend* table, char* error,
                size_t error_size, MakeModuleFrontend make) {
  std::string why;
  if (!offered) {
    Say(error, error_size, std::string("the ") + frontend + " frontend was given no host");
    return 0;
  }
  // Nothing but the shapes is read before they are known to match.
  if (!ShapesMatch(offered->shapes, OwnShapes(ZARA10_VERSION), frontend, why)) {
    Say(error, error_size, why);
    return 0;
  }
  host = offered;
  std::unique_ptr<Frontend> made = make(CppOptions(*options), why);
  if (!made) {
    Say(error, error_size, why);
    return 0;
  }
  table->shapes = OwnShapes(ZARA10_VERSION);
  table->caps = {made->HasPointer(), made->DrawsBlink(), made->VirtualClock(),
                 made->OwnsTerminal()};
  table->present = &Present;
  table->wait_event = &WaitEvent;
  table->bell = &Bell;
  table->prepare_file = &PrepareFile;
  table->destroy = &Destroy;
  table->self = made.release();
  return 1;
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
