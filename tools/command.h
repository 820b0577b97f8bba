// The commands of zara10-tool. Each command lives in its own file and
// registers itself with a static ToolCommand, so adding one touches no other
// file.
#pragma once

#include <string>
#include <vector>

namespace tool {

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
