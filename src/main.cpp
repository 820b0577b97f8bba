// zara10: the choice of frontend and issue, and the machine the reader
// runs on (the command line itself is command_line.cpp).
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "frontends/frontends.h"
#include "platform/machine.h"
#include "platform/shown_name.h"
#include "shell/reader.h"
#include "version.h"

namespace {

#ifndef __EMSCRIPTEN__
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}
#endif

std::unique_ptr<platform::Frontend> MakeFrontend(const CommandLine& line) {
  std::string error;
  std::unique_ptr<platform::Frontend> frontend;
  const platform::FrontendOptions& options = line.frontend_options;
#ifdef __EMSCRIPTEN__
  // In a browser the page is the only screen there is.
  frontend = platform::MakeWebFrontend(options, error);
#else
  using platform::FrontendChoice;
  if (line.frontend == FrontendChoice::Headless) {
    if (!line.script_given) Fail("--frontend=headless needs --script=FILE ('-' = standard input)");
    frontend = platform::MakeHeadlessFrontend(options, error);
  } else if (line.frontend == FrontendChoice::Window) {
    frontend = platform::MakeWindowFrontend(options, error);
  } else if (line.frontend == FrontendChoice::Terminal) {
    frontend = platform::MakeTerminalFrontend(options, error);
  } else {
    if (HasDisplay()) frontend = platform::MakeWindowFrontend(options, error);
    bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (!frontend && terminal) frontend = platform::MakeTerminalFrontend(options, error);
    // Scripts are for runs with neither; a reader at a terminal that cannot
    // show the screen is told where it can (the terminal's own message).
    if (!frontend && error.empty()) {
      error =
          "no display and no terminal; for a run without either use "
          "--frontend=headless --script=FILE";
    } else if (!frontend && !terminal) {
      error += " (without a display or terminal use --frontend=headless --script=FILE)";
    }
  }
#endif
  if (!frontend) Fail(error);
  return frontend;
}

// True when dir holds a DAT or GFX folder (any letter case, as DOS paths match).
bool HoldsAnIssue(const std::filesystem::path& dir) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if ((name == "DAT" || name == "GFX") && entry.is_directory(error)) return true;
  }
  return false;
}

// The installed sample issue lies beside the program, in ../share/zara10/issue,
// so an installation works wherever its prefix is.
std::filesystem::path InstalledIssue() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().parent_path() / "share" / "zara10" / "issue";
}

// The installed issue is read-only: settings, bookmarks and the printer file
// go to $XDG_STATE_HOME/zara10 (default ~/.local/state/zara10).
std::string StateDirectory() {
  const char* state_home = std::getenv("XDG_STATE_HOME");
  std::filesystem::path base;
  if (state_home && *state_home == '/') {
    base = state_home;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) Fail("neither XDG_STATE_HOME nor HOME is set; give --issue=DIR");
    base = std::filesystem::path(home) / ".local" / "state";
  }
  std::filesystem::path dir = base / "zara10";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    Fail("cannot create the state directory " +
         platform::ShownName(dir.string(), platform::Quoting::Always) + ": " + error.message());
  }
  return dir.string();
}

// Without --issue, a directory that holds no issue opens the installed one.
void ChooseIssue(CommandLine& line) {
  line.machine.state_dir = line.machine.issue_dir;
  if (line.issue_given || HoldsAnIssue(line.machine.issue_dir)) return;
  std::filesystem::path installed = InstalledIssue();
  if (installed.empty() || !HoldsAnIssue(installed)) return;
  line.machine.issue_dir = installed.string();
  line.machine.state_dir = StateDirectory();
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  if (line.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("zara10 %s\n%s", zara10::kVersion, zara10::kLicenceNotice);
    return 0;
  }
  std::error_code ignored;
  if (!std::filesystem::is_directory(line.machine.issue_dir, ignored)) {
    Fail("no issue directory " +
         platform::ShownName(line.machine.issue_dir, platform::Quoting::Always));
  }
  ChooseIssue(line);
  platform::StartMachine(line.machine, MakeFrontend(line));
  if (!HoldsAnIssue(line.machine.issue_dir)) {
    // Most likely a wrong --issue: the reader starts all the same (its menus
    // are built in), but says so (in a terminal it owns, once it gives the
    // terminal back).
    platform::ReportError("zara10: warning: " +
                          platform::ShownName(line.machine.issue_dir, platform::Quoting::Always) +
                          " holds neither DAT\\ nor GFX\\; no article or picture will open");
  }
  platform::ExitProgram(RunReader(line.dos_parameters, line.start));
}
