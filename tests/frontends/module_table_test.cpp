// A module and the reader meet through the plain table alone, and each
// side refuses the other when a type that crosses is not of its shape.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "frontends/frontend_module.h"

namespace {

using platform::FrontendOptions;

TEST(ModuleTable, TheReaderRefusesAModuleOfAnotherShape) {
  std::string error;
  auto frontend = platform::LoadFrontendModule(MISMATCHED_MODULE, platform::kWindowModuleEntry,
                                               "missing", FrontendOptions{}, error);
  EXPECT_EQ(frontend, nullptr);
  std::string shape = std::to_string(sizeof(platform::DisplayState));
  EXPECT_NE(error.find("built with a display state of"), std::string::npos) << error;
  EXPECT_NE(error.find("this zara10 with " + shape + " bytes"), std::string::npos) << error;
  EXPECT_NE(error.find("install the same version of both"), std::string::npos) << error;
}

TEST(ModuleTable, NothingAtThePathSaysWhatIsMissing) {
  std::string error;
  EXPECT_EQ(platform::LoadFrontendModule("/nonexistent/window.so", platform::kWindowModuleEntry,
                                         "not installed", FrontendOptions{}, error),
            nullptr);
  EXPECT_EQ(error, "not installed");
}

#ifdef ZARA10_TERMINAL_MODULE
// The other way: a real module offered a host whose input event is of
// another size makes no frontend and says why. Nothing else of the host
// is read, so its services may be null here.
TEST(ModuleTable, AModuleRefusesAHostOfAnotherShape) {
  void* module = dlopen(ZARA10_TERMINAL_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto entry = reinterpret_cast<Zara10ModuleEntry>(dlsym(module, platform::kTerminalModuleEntry));
  ASSERT_NE(entry, nullptr);
  Zara10ModuleHost host{platform::OwnShapes(ZARA10_VERSION), nullptr, nullptr, nullptr};
  host.shapes.input_event.size -= 1;
  Zara10ModuleOptions options{};
  Zara10Frontend table{};
  std::array<char, 512> why{};
  EXPECT_EQ(entry(&host, &options, &table, why.data(), why.size()), 0);
  EXPECT_EQ(table.self, nullptr);
  EXPECT_NE(std::string(why.data()).find("terminal frontend was built with an input event"),
            std::string::npos)
      << why.data();
  host = {platform::OwnShapes("0.0"), nullptr, nullptr, nullptr};
  EXPECT_EQ(entry(&host, &options, &table, why.data(), why.size()), 0);
  EXPECT_NE(std::string(why.data()).find("this zara10 is 0.0"), std::string::npos) << why.data();
  dlclose(module);
}
#endif

}  // namespace
