// The commands of zara10-tool, as one table (commands.cpp): each command's
// name, usage, the shape of its arguments and the function that runs it.
// The arguments are parsed in one place (RunCommand) by that shape, and
// every message goes out through Say under the command's own name. Each
// command's code lives in a file of its own; a new command adds its file
// and one row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// What every command returns besides 0, as the manual page states: 2 when
// it refuses (bad usage, or input it cannot read or will not take), 1 when
// it failed (cannot write, or check found problems).
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

// An option a command takes: "--wrap", or "--web-files" with a value (the
// next argument, or after '=').
struct ToolOption {
  const char* name;
  bool takes_value = false;
};

struct ToolCommand;

// A command's arguments, parsed by its row of the table.
struct Invocation {
  const ToolCommand* command = nullptr;
  std::vector<std::string> paths;                            // in their order
  std::vector<std::pair<std::string, std::string>> options;  // as given, with values

  bool Has(std::string_view option) const;
  // The value of an option that takes one; "" when it was not given.
  std::string Value(std::string_view option) const;
  // Writes the command's usage to standard error and returns kExitRefused.
  int Usage() const;
};

using CommandFunction = int (*)(const Invocation& invocation);

struct ToolCommand {
  const char* name;     // "pack"; also the name in every message it gives
  const char* usage;    // e.g. "pack [--wrap] IN.txt OUT.DAT"
  const char* summary;  // one line for --help
  const char* details;  // what its usage message adds, lines of two-blank indent; or ""
  std::span<const ToolOption> options;
  size_t min_paths, max_paths;  // how many arguments that are no option it takes
  CommandFunction run;
};

// Every command, in the order --help lists them.
std::span<const ToolCommand> Commands();
// The command of that name; nullptr when there is none.
const ToolCommand* FindCommand(std::string_view name);

// Parses args by the command's row and runs it; an option it does not take,
// a missing value or the wrong number of paths prints the usage and
// returns kExitRefused. While it runs, Say names this command.
int RunCommand(const ToolCommand& command, const std::vector<std::string>& args);

// Every message of zara10-tool: "zara10-tool NAME: message" on standard
// error, NAME the running command's (none outside a command). Outside text
// in it comes through platform::Quoted or platform::ShownName; the line
// leaves through platform::SafeLine all the same, so that nothing unquoted
// can reach a terminal raw.
void Say(std::string_view message);
inline void Warn(std::string_view message) {
  Say("warning: " + std::string(message));
}

int RunCheck(const Invocation& invocation);
int RunExport(const Invocation& invocation);
int RunPack(const Invocation& invocation);
int RunPcx2Png(const Invocation& invocation);
int RunPng2Pcx(const Invocation& invocation);
int RunPrn2Txt(const Invocation& invocation);
int RunSamplePictures(const Invocation& invocation);
int RunUnpack(const Invocation& invocation);

}  // namespace tool
