// Loads the window frontend's module from where it is installed beside the
// reader: the same path relative to the reader's own binary in the build
// tree as in an installation.
#include "platform/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace platform {
namespace {

// Set by the build: the module's folder relative to the reader's, its file
// name, and whether this build made a module; ZARA10_VERSION is the
// project's version, which the module must share.
constexpr const char* kModuleDir = ZARA10_WINDOW_MODULE_DIR;
constexpr const char* kModuleFile = ZARA10_WINDOW_MODULE_FILE;
constexpr bool kModuleBuilt = ZARA10_WINDOW_BUILT;

std::filesystem::path ModulePath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (exe.parent_path() / kModuleDir / kModuleFile).lexically_normal();
}

}  // namespace

std::unique_ptr<Frontend> MakeSdlFrontend(const FrontendOptions& options, std::string& error) {
  std::filesystem::path path = ModulePath();
  std::error_code missing;
  if (path.empty() || !std::filesystem::exists(path, missing)) {
    error = kModuleBuilt ? "the window frontend is not installed: install the package "
                           "zara10-window, or use --frontend=term"
                         : "this zara10 was built without the window frontend "
                           "(ZARA10_WINDOW=OFF); use --frontend=term";
    return nullptr;
  }
  // Kept loaded for good: the frontend's code lives in it until the end.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = std::string("cannot load the window frontend: ") + dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
  if (!entry) {
    error = path.string() + " is not the window frontend of zara10";
    return nullptr;
  }
  return std::unique_ptr<Frontend>(entry(options, error, ZARA10_VERSION));
}

}  // namespace platform
