// The command line: this port's options, one table that both parses them
// and writes the usage text, and the DOS parameters that are left.
#pragma once

#include <string>
#include <vector>

#include "frontends/frontends.h"
#include "platform/machine.h"
#include "shell/reader.h"

struct CommandLine {
  std::vector<std::string> dos_parameters;
  platform::FrontendChoice frontend = platform::FrontendChoice::Auto;
  platform::MachineOptions machine;
  platform::FrontendOptions frontend_options;
  StartPlace start;
  bool script_given = false;
  bool issue_given = false;
  bool help = false;
  bool version = false;
};

// Exit code of a command-line error.
constexpr int kUsageExitCode = 2;

// Reports "zara10: message" on standard error and ends with kUsageExitCode.
[[noreturn]] void Fail(const std::string& message);

// Options begin with "--" and are taken out first; every other argument is
// a DOS parameter, in its order. An unknown or malformed option is Fail.
CommandLine ParseCommandLine(int argc, char** argv);

// The --help text, made from the same table.
std::string UsageText();
