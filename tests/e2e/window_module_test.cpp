// The window frontend is a module the reader loads only for a window (and
// the terminal's one only for a terminal): the reader itself needs no SDL,
// X or curses library, and without the window's module it says in one line
// how to get it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// The reader copied alone into DIR/bin, where no module lies beside it.
std::string LoneReader(const test::ScratchDir& dir) {
  fs::create_directories(dir / "bin");
  fs::copy_file(test::ReaderBinary(), dir / "bin/zara10");
  return dir / "bin/zara10";
}

TEST(WindowModule, WithoutItTheWindowSaysHowToGetIt) {
  test::ScratchDir dir;
  test::RunResult run = test::RunProgram({"/usr/bin/env", "DISPLAY=:4321", LoneReader(dir),
                                          "--frontend=sdl", "--issue=" + dir.path()});
  EXPECT_EQ(run.exit_code, 2);
#ifdef WINDOW_PROBE
  EXPECT_EQ(run.err,
            "zara10: the window frontend is not installed: install the package zara10-window, "
            "or use --frontend=terminal\n");
#else
  EXPECT_EQ(run.err,
            "zara10: this zara10 was built without the window frontend (ZARA10_WINDOW=OFF); use "
            "--frontend=terminal\n");
#endif
}

TEST(WindowModule, TheInstalledReaderLinksNoDesktopLibrary) {
  test::ScratchDir prefix;
  test::RunResult install = test::InstallBuild(prefix.path());
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  test::RunResult ldd = test::RunProgram({"/usr/bin/ldd", prefix / "bin/zara10"});
  ASSERT_EQ(ldd.exit_code, 0) << ldd.err;
  // Nor the terminal's: a headless run or --version loads neither.
  for (const char* library :
       {"libSDL2", "libX11", "libxcb", "libwayland", "libasound", "libpulse", "libdbus", "libGL",
        "libtinfo", "libncurses", "libchafa", "libglib"}) {
    EXPECT_EQ(ldd.out.find(library), std::string::npos) << library << " in\n" << ldd.out;
  }
#ifdef WINDOW_PROBE
  // The module lies where the installed reader looks for it, and it is the
  // one with the desktop libraries.
  bool found = false;
  for (const auto& entry : fs::recursive_directory_iterator(prefix.path())) {
    if (entry.path().filename() != "window.so") continue;
    found = true;
    EXPECT_EQ(entry.path().parent_path().parent_path().filename(), "zara10");
    test::RunResult module = test::RunProgram({"/usr/bin/ldd", entry.path().string()});
    EXPECT_NE(module.out.find("libSDL2"), std::string::npos) << module.out;
  }
  EXPECT_TRUE(found) << "no window.so installed";
#endif
}

// The dynamic symbols of a binary, demangled: those it takes from
// elsewhere, or those it offers.
std::vector<std::string> DynamicSymbols(const std::string& binary, bool defined) {
  test::RunResult nm = test::RunProgram(
      {"/usr/bin/nm", "-D", "-C", "-j", defined ? "--defined-only" : "--undefined-only", binary});
  EXPECT_EQ(nm.exit_code, 0) << nm.err;
  std::vector<std::string> names;
  std::istringstream lines(nm.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

// The modules and the reader meet only in the loader's table of plain
// functions: the reader exports nothing of its machine, and a module needs
// nothing of the reader's and offers only its entry.
TEST(WindowModule, TheModuleBoundaryIsTheEntryAndTheTableAlone) {
  std::vector<std::string> offered;
  for (const std::string& name : DynamicSymbols(test::ReaderBinary(), true)) {
    if (name.find("platform::") != std::string::npos) offered.push_back(name);
  }
  EXPECT_EQ(Joined(offered), "") << "the reader exports these to modules";
  struct Module {
    const char* path;
    const char* entry;
  };
  std::vector<Module> modules;
#ifdef ZARA10_TERMINAL_MODULE
  modules.push_back({ZARA10_TERMINAL_MODULE, "zara10_terminal_frontend"});
#endif
#ifdef ZARA10_WINDOW_MODULE
  modules.push_back({ZARA10_WINDOW_MODULE, "zara10_window_frontend"});
#endif
  for (const Module& module : modules) {
    SCOPED_TRACE(module.path);
    std::vector<std::string> taken;
    for (const std::string& name : DynamicSymbols(module.path, false)) {
      if (name.find("platform::") != std::string::npos ||
          name.find("zara10") != std::string::npos) {
        taken.push_back(name);
      }
    }
    EXPECT_EQ(Joined(taken), "");
    std::vector<std::string> exports;
    for (const std::string& name : DynamicSymbols(module.path, true)) {
      if (name.rfind("_", 0) != 0) exports.push_back(name);
    }
    EXPECT_EQ(Joined(exports), std::string(module.entry) + "\n");
  }
}

}  // namespace
