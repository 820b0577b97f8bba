// Loads a frontend's module from where it is installed beside the reader:
// the same path relative to the reader's own binary in the build tree as in
// an installation.
#include "frontends/frontend_module.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <memory>

#include "platform/runtime.h"

namespace platform {
namespace {

// Set by the build: the modules' folder relative to the reader's, the
// project's version, and which modules this build made.
constexpr const char* kModuleDir = ZARA10_FRONTEND_MODULE_DIR;
constexpr bool kWindowBuilt = ZARA10_WINDOW_BUILT;
constexpr bool kTerminalBuilt = ZARA10_TERMINAL_BUILT;

void ReportLine(const char* line) {
  ReportError(line);
}

// The machine's services a module may call: nothing else of the reader is
// visible to it.
const ModuleHost kHost = {sizeof(ModuleHost), ZARA10_VERSION, &QuitRequestFd, &QuitNow,
                          &ReportLine};

ModuleOptions PlainOptions(const FrontendOptions& options) {
  return {options.scale, options.fullscreen ? 1 : 0, options.cell_width,
          options.four_thirds ? 1 : 0, static_cast<int32_t>(options.term_graphics)};
}

std::filesystem::path ModulePath(const char* file) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (exe.parent_path() / kModuleDir / file).lexically_normal();
}

// missing: what to say when the module is not there.
std::unique_ptr<Frontend> Load(const char* file, const char* entry_name, const char* missing,
                               const FrontendOptions& options, std::string& error) {
  std::filesystem::path path = ModulePath(file);
  std::error_code ignored;
  if (path.empty() || !std::filesystem::exists(path, ignored)) {
    error = missing;
    return nullptr;
  }
  // Kept loaded for good: the frontend's code lives in it until the end.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = std::string("cannot load ") + path.string() + ": " + dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<FrontendModuleEntry>(dlsym(module, entry_name));
  if (!entry) {
    error = path.string() + " is not a frontend of zara10";
    return nullptr;
  }
  ModuleOptions plain = PlainOptions(options);
  std::array<char, 512> why{};
  std::unique_ptr<Frontend> frontend(entry(&kHost, &plain, why.data(), why.size()));
  if (!frontend) error = why.data();
  return frontend;
}

}  // namespace

std::unique_ptr<Frontend> MakeWindowFrontend(const FrontendOptions& options, std::string& error) {
  return Load("window.so", kWindowModuleEntry,
              kWindowBuilt ? "the window frontend is not installed: install the package "
                             "zara10-window, or use --frontend=terminal"
                           : "this zara10 was built without the window frontend "
                             "(ZARA10_WINDOW=OFF); use --frontend=terminal",
              options, error);
}

std::unique_ptr<Frontend> MakeTerminalFrontend(const FrontendOptions& options, std::string& error) {
  return Load("terminal.so", kTerminalModuleEntry,
              kTerminalBuilt ? "the terminal frontend is missing: install the package zara10 again"
                             : "this zara10 was built without the terminal frontend "
                               "(ZARA10_TERMINAL=OFF)",
              options, error);
}

}  // namespace platform
