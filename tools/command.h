// The commands of zara10-tool. Each command lives in its own file and
// registers itself with a static ToolCommand, so adding one touches no other
// file.
#pragma once

#include <string>
#include <vector>

namespace tool {

// What every command returns besides 0, as the manual page states: 2 when
// it refuses (bad usage, or input it cannot read or will not take), 1 when
// it failed (cannot write, or check found problems).
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

using CommandFunction = int (*)(const std::vector<std::string>& args);

struct ToolCommand {
  ToolCommand(const char* name, const char* usage, const char* summary, CommandFunction run);
  const char* name;
  const char* usage;    // e.g. "pack [--wrap] IN.txt OUT.DAT"
  const char* summary;  // one line for --help
  CommandFunction run;
};

const std::vector<const ToolCommand*>& Commands();

}  // namespace tool
