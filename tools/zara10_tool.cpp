// zara10-tool: the magazine editor's tools, one command per file, named in
// the table of commands.cpp.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "platform/shown_name.h"
#include "version.h"

// The list comes from the same table of commands that is used for dispatch, so a command added
// there shows up here too.
static void PrintHelp(std::FILE* out) {
  std::fprintf(out, "usage: zara10-tool COMMAND [ARGS]\n\ncommands:\n");
  for (const tool::ToolCommand& command : tool::Commands()) {
    std::fprintf(out, "  %s\n      %s\n", command.usage, command.summary);
  }
}

int main(int argc, char** argv) {
  // The count is tested first because argv[1] is no argument to compare when argc is 1.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintHelp(stdout);
    // Help that was asked for is a success; a call with no command prints the same text but exits
    // as refused.
    return argc < 2 ? tool::kExitRefused : 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("zara10-tool %s\n%s", zara10::kVersion, zara10::kLicenceNotice);
    return 0;
  }
  if (const tool::ToolCommand* command = tool::FindCommand(argv[1])) {
    // Drops the program and command names: "zara10-tool unpack a b" passes {a, b}, and a bare
    // command an empty vector.
    return tool::RunCommand(*command, std::vector<std::string>(argv + 2, argv + argc));
  }
  tool::Say("unknown command " + platform::Quoted(argv[1]) + " (see zara10-tool --help)");
  return tool::kExitRefused;
}
