// zara10-tool: the magazine editor's tools, one command per file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "version.h"

namespace tool {

static std::vector<const ToolCommand*>& Registry() {
  static std::vector<const ToolCommand*> commands;
  return commands;
}

ToolCommand::ToolCommand(const char* name_, const char* usage_, const char* summary_,
                         CommandFunction run_)
    : name(name_), usage(usage_), summary(summary_), run(run_) {
  Registry().push_back(this);
}

const std::vector<const ToolCommand*>& Commands() {
  return Registry();
}

}  // namespace tool

static void PrintHelp(std::FILE* out) {
  std::fprintf(out, "usage: zara10-tool COMMAND [ARGS]\n\ncommands:\n");
  std::vector<const tool::ToolCommand*> commands = tool::Commands();
  std::sort(commands.begin(), commands.end(),
            [](auto* a, auto* b) { return std::strcmp(a->name, b->name) < 0; });
  for (const tool::ToolCommand* command : commands) {
    std::fprintf(out, "  %s\n      %s\n", command->usage, command->summary);
  }
}

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintHelp(stdout);
    return argc < 2 ? tool::kExitRefused : 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("zara10-tool %s\n%s", zara10::kVersion, zara10::kLicenceNotice);
    return 0;
  }
  for (const tool::ToolCommand* command : tool::Commands()) {
    if (std::strcmp(command->name, argv[1]) == 0) {
      return command->run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "zara10-tool: unknown command '%s' (see zara10-tool --help)\n", argv[1]);
  return tool::kExitRefused;
}
