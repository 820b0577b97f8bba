// Loads a frontend's module from where it is installed beside the reader:
// the same path relative to the reader's own binary in the build tree as in
// an installation.
#include "platform/frontend_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace platform {
namespace {

// Set by the build: the modules' folder relative to the reader's, the
// project's version, and which modules this build made.
constexpr const char* kModuleDir = ZARA10_FRONTEND_MODULE_DIR;
constexpr bool kWindowBuilt = ZARA10_WINDOW_BUILT;
constexpr bool kTerminalBuilt = ZARA10_TERMINAL_BUILT;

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
  return std::unique_ptr<Frontend>(entry(options, error, ZARA10_VERSION));
}

}  // namespace

std::unique_ptr<Frontend> MakeSdlFrontend(const FrontendOptions& options, std::string& error) {
  return Load("window.so", kWindowModuleEntry,
              kWindowBuilt ? "the window frontend is not installed: install the package "
                             "zara10-window, or use --frontend=term"
                           : "this zara10 was built without the window frontend "
                             "(ZARA10_WINDOW=OFF); use --frontend=term",
              options, error);
}

std::unique_ptr<Frontend> MakeTermFrontend(const FrontendOptions& options, std::string& error) {
  return Load("terminal.so", kTerminalModuleEntry,
              kTerminalBuilt ? "the terminal frontend is missing: install the package zara10 again"
                             : "this zara10 was built without the terminal frontend "
                               "(ZARA10_TERMINAL=OFF)",
              options, error);
}

}  // namespace platform
