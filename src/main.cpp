// zara10: the command line, the choice of frontend, and the machine the
// reader runs on.
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends.h"
#include "platform/machine.h"
#include "shell/reader.h"
#include "version.h"

namespace {

constexpr int kUsageExitCode = 2;

constexpr const char* kUsage =
    "usage: zara10 [DOS parameters] [--options]\n"
    "\n"
    "DOS parameters (read only when ZARA10.CFG cannot be read): a word beginning\n"
    "with M (monochrome) or S (colour), V (pictures) or N (no pictures).\n"
    "\n"
    "options:\n"
    "  --issue=DIR                 the issue directory (default: the current one)\n"
    "  --frontend=auto|sdl|term|headless\n"
    "                              auto: a window when a display is there, else the\n"
    "                              terminal\n"
    "  --adapter=colour|mono       emulate a colour or a monochrome text adapter\n"
    "  --printer=PATH              append LPT1's bytes to PATH (default: LPT1.PRN in\n"
    "                              the issue directory)\n"
    "  --printer='|COMMAND'        pipe LPT1's bytes to a shell command\n"
    "  --seed=N                    seed of the pseudo-random generator\n"
    "  --script=FILE               headless input script ('-' = standard input)\n"
    "  --scale=N                   window: scale factor (default: as fits)\n"
    "  --fullscreen                window: full screen\n"
    "  --cell-width=8|9            window: text cell width in pixels (default 9)\n"
    "  --aspect=square|4:3         window: square pixels (the default) or the screen\n"
    "                              stretched to 4:3, as a VGA monitor showed it\n"
    "  --term-graphics=auto|sixel|kitty|symbols\n"
    "                              terminal: how pictures are drawn\n"
    "  --help                      this text\n"
    "  --version                   the program's version\n";

struct CommandLine {
  std::vector<std::string> dos_parameters;
  std::string frontend = "auto";
  platform::MachineOptions machine;
  platform::FrontendOptions frontend_options;
  bool script_given = false;
  bool issue_given = false;
  bool help = false;
  bool version = false;
};

void Fail(const std::string& message) {
  std::fprintf(stderr, "zara10: %s\n", message.c_str());
  std::exit(kUsageExitCode);
}

std::optional<long long> ParseNumber(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Applies one "--name" or "--name=value" option; false when it is unknown.
bool ApplyOption(CommandLine& line, std::string_view option) {
  size_t equals = option.find('=');
  std::string_view name = option.substr(0, equals);
  bool has_value = equals != std::string_view::npos;
  std::string value = has_value ? std::string(option.substr(equals + 1)) : std::string();
  auto need_value = [&] {
    if (!has_value || value.empty()) Fail("option " + std::string(name) + " needs a value");
  };
  auto no_value = [&] {
    if (has_value) Fail("option " + std::string(name) + " takes no value");
  };

  if (name == "--help") {
    no_value();
    line.help = true;
  } else if (name == "--version") {
    no_value();
    line.version = true;
  } else if (name == "--issue") {
    need_value();
    line.machine.issue_dir = value;
    line.issue_given = true;
  } else if (name == "--frontend") {
    need_value();
    if (value != "auto" && value != "sdl" && value != "term" && value != "headless") {
      Fail("--frontend must be auto, sdl, term or headless, not '" + value + "'");
    }
    line.frontend = value;
  } else if (name == "--adapter") {
    need_value();
    if (value == "colour" || value == "color") {
      line.machine.adapter = platform::Adapter::Colour;
    } else if (value == "mono") {
      line.machine.adapter = platform::Adapter::Monochrome;
    } else {
      Fail("--adapter must be colour or mono, not '" + value + "'");
    }
  } else if (name == "--printer") {
    need_value();
    if (value == "|") Fail("--printer='|COMMAND' needs a command after the bar");
    line.machine.printer = value;
  } else if (name == "--seed") {
    need_value();
    std::optional<long long> seed = ParseNumber(value);
    if (!seed || *seed < 0 || *seed > 0xFFFFFFFFll) {
      Fail("--seed must be a number from 0 to 4294967295, not '" + value + "'");
    }
    line.machine.seed = static_cast<uint32_t>(*seed);
  } else if (name == "--script") {
    need_value();
    line.frontend_options.script = value;
    line.script_given = true;
  } else if (name == "--scale") {
    need_value();
    std::optional<long long> scale = ParseNumber(value);
    if (!scale || *scale < 1 || *scale > 16) {
      Fail("--scale must be a number from 1 to 16, not '" + value + "'");
    }
    line.frontend_options.scale = static_cast<int>(*scale);
  } else if (name == "--fullscreen") {
    no_value();
    line.frontend_options.fullscreen = true;
  } else if (name == "--cell-width") {
    need_value();
    if (value != "8" && value != "9") Fail("--cell-width must be 8 or 9, not '" + value + "'");
    line.frontend_options.cell_width = value == "8" ? 8 : 9;
  } else if (name == "--aspect") {
    need_value();
    if (value != "square" && value != "4:3") {
      Fail("--aspect must be square or 4:3, not '" + value + "'");
    }
    line.frontend_options.four_thirds = value == "4:3";
  } else if (name == "--term-graphics") {
    need_value();
    if (value != "auto" && value != "sixel" && value != "kitty" && value != "symbols") {
      Fail("--term-graphics must be auto, sixel, kitty or symbols, not '" + value + "'");
    }
    line.frontend_options.term_graphics = value;
  } else {
    return false;
  }
  return true;
}

// This port's options begin with "--" and are taken out first; every other
// argument is a DOS parameter, in its order.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.substr(0, 2) != "--") {
      line.dos_parameters.emplace_back(argument);
    } else if (!ApplyOption(line, argument)) {
      Fail("unknown option '" + std::string(argument) + "' (see zara10 --help)");
    }
  }
  line.frontend_options.monochrome = line.machine.adapter == platform::Adapter::Monochrome;
  return line;
}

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
  if (line.frontend == "headless") {
    if (!line.script_given) Fail("--frontend=headless needs --script=FILE ('-' = standard input)");
    frontend = platform::MakeHeadlessFrontend(options, error);
  } else if (line.frontend == "sdl") {
    frontend = platform::MakeSdlFrontend(options, error);
  } else if (line.frontend == "term") {
    frontend = platform::MakeTermFrontend(options, error);
  } else {
    if (HasDisplay()) frontend = platform::MakeSdlFrontend(options, error);
    if (!frontend && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
      frontend = platform::MakeTermFrontend(options, error);
    }
    if (!frontend && error.empty()) {
      error =
          "no display and no terminal; for a run without either use "
          "--frontend=headless --script=FILE";
    } else if (!frontend) {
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
  if (error) Fail("cannot create the state directory '" + dir.string() + "': " + error.message());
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
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (line.version) {
    std::printf("zara10 %s\n%s", zara10::kVersion, zara10::kLicenceNotice);
    return 0;
  }
  std::error_code ignored;
  if (!std::filesystem::is_directory(line.machine.issue_dir, ignored)) {
    Fail("no issue directory '" + line.machine.issue_dir + "'");
  }
  ChooseIssue(line);
  platform::StartMachine(line.machine, MakeFrontend(line));
  platform::ExitProgram(RunReader(line.dos_parameters));
}
