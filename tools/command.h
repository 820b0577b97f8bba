// The commands of zara10-tool, as one table (commands.cpp): name, usage,
// summary and the function that runs it. Each command's code lives in a
// file of its own; a new command adds its file and one row.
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

using CommandFunction = int (*)(const std::vector<std::string>& args);

struct ToolCommand {
  const char* name;
  const char* usage;    // e.g. "pack [--wrap] IN.txt OUT.DAT"
  const char* summary;  // one line for --help
  CommandFunction run;
};

// Every command, in the order --help lists them.
std::span<const ToolCommand> Commands();
// The command of that name; nullptr when there is none.
const ToolCommand* FindCommand(std::string_view name);
// The usage line of a command: "export [--web ...] ISSUE OUT".
const char* UsageOf(std::string_view name);

int RunCheck(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunPack(const std::vector<std::string>& args);
int RunPcx2Png(const std::vector<std::string>& args);
int RunPng2Pcx(const std::vector<std::string>& args);
int RunPrn2Txt(const std::vector<std::string>& args);
int RunSamplePictures(const std::vector<std::string>& args);
int RunUnpack(const std::vector<std::string>& args);

}  // namespace tool
