// Loads a frontend's module from where it is installed beside the reader:
// the same path relative to the reader's own binary in the build tree as in
// an installation.
#include "frontends/frontend_module.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/runtime.h"
#include "platform/shown_name.h"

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
const Zara10ModuleHost kHost = {OwnShapes(ZARA10_VERSION), &QuitRequestFd, &QuitNow, &ReportLine};

Zara10ModuleOptions PlainOptions(const FrontendOptions& options) {
  return {options.scale, options.fullscreen ? 1 : 0, options.cell_width,
          options.four_thirds ? 1 : 0, static_cast<int32_t>(options.term_graphics)};
}

std::string ModulePath(const char* file) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (exe.parent_path() / kModuleDir / file).lexically_normal().string();
}

// The reader's side of a module's table: a Frontend whose calls go to the
// module's functions. The capabilities were answered once, when it was made.
class ModuleFrontend final : public Frontend {
 public:
  explicit ModuleFrontend(const Zara10Frontend& table) : table_(table) {}
  ~ModuleFrontend() override { table_.destroy(table_.self); }
  ModuleFrontend(const ModuleFrontend&) = delete;
  ModuleFrontend& operator=(const ModuleFrontend&) = delete;

  void Present(const DisplayState& display) override { table_.present(table_.self, &display); }
  bool WaitEvent(InputEvent& event, int timeout_ms) override {
    return table_.wait_event(table_.self, &event, timeout_ms) != 0;
  }
  void Bell() override { table_.bell(table_.self); }
  bool HasPointer() const override { return table_.caps.has_pointer != 0; }
  bool DrawsBlink() const override { return table_.caps.draws_blink != 0; }
  bool VirtualClock() const override { return table_.caps.virtual_clock != 0; }
  bool OwnsTerminal() const override { return table_.caps.owns_terminal != 0; }
  void PrepareFile(std::string_view dos_path) override {
    table_.prepare_file(table_.self, dos_path.data(), dos_path.size());
  }

 private:
  Zara10Frontend table_;
};

}  // namespace

std::unique_ptr<Frontend> LoadFrontendModule(const std::string& path, const char* entry_name,
                                             const char* missing, const FrontendOptions& options,
                                             std::string& error) {
  std::error_code ignored;
  if (path.empty() || !std::filesystem::exists(path, ignored)) {
    error = missing;
    return nullptr;
  }
  // Kept loaded for good: the frontend's code lives in it until the end.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = "cannot load " + ShownName(path) + ": " + dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<Zara10ModuleEntry>(dlsym(module, entry_name));
  if (!entry) {
    error = ShownName(path) + " is not a frontend of zara10";
    return nullptr;
  }
  Zara10ModuleOptions plain = PlainOptions(options);
  Zara10Frontend table{};
  std::array<char, 512> why{};
  if (!entry(&kHost, &plain, &table, why.data(), why.size())) {
    error = why.data();
    return nullptr;
  }
  // A module that did not check (or one of another make) is refused here,
  // before any call of its frontend is made.
  std::string name = std::filesystem::path(path).stem().string();
  if (!ShapesMatch(kHost.shapes, table.shapes, name.c_str(), error)) {
    if (table.destroy) table.destroy(table.self);
    return nullptr;
  }
  return std::make_unique<ModuleFrontend>(table);
}

std::unique_ptr<Frontend> MakeWindowFrontend(const FrontendOptions& options, std::string& error) {
  return LoadFrontendModule(ModulePath("window.so"), kWindowModuleEntry,
                            kWindowBuilt
                                ? "the window frontend is not installed: install the package "
                                  "zara10-window, or use --frontend=terminal"
                                : "this zara10 was built without the window frontend "
                                  "(ZARA10_WINDOW=OFF); use --frontend=terminal",
                            options, error);
}

std::unique_ptr<Frontend> MakeTerminalFrontend(const FrontendOptions& options, std::string& error) {
  return LoadFrontendModule(
      ModulePath("terminal.so"), kTerminalModuleEntry,
      kTerminalBuilt ? "the terminal frontend is missing: install the package zara10 again"
                     : "this zara10 was built without the terminal frontend "
                       "(ZARA10_TERMINAL=OFF)",
      options, error);
}

}  // namespace platform
