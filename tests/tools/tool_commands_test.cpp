// The table of zara10-tool's commands: what --help lists, and every
// command's function called in this process, as tests and fuzz targets may
// call them now that the library holds everything.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "command.h"
#include "support/harness.h"

namespace {

TEST(ToolCommands, HelpListsTheTableInItsOrder) {
  test::RunResult help = test::RunTool({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  size_t at = 0;
  std::set<std::string> names;
  for (const tool::ToolCommand& command : tool::Commands()) {
    EXPECT_TRUE(names.insert(command.name).second) << command.name << " twice";
    EXPECT_EQ(std::string(command.usage).rfind(command.name, 0), 0u) << command.usage;
    at = help.out.find("  " + std::string(command.usage) + "\n      " + command.summary, at);
    EXPECT_NE(at, std::string::npos) << command.name << " not listed, or out of order";
    EXPECT_EQ(tool::FindCommand(command.name), &command);
  }
  EXPECT_EQ(tool::FindCommand("nothing"), nullptr);
  EXPECT_EQ(test::RunTool({"nothing"}).exit_code, tool::kExitRefused);
}

// Called here without arguments, each command refuses as its usage says,
// without reading standard input or touching any file.
TEST(ToolCommands, EachRefusesNoArgumentsInProcess) {
  for (const tool::ToolCommand& command : tool::Commands()) {
    testing::internal::CaptureStderr();
    int code = tool::RunCommand(command, {});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, tool::kExitRefused) << command.name;
    EXPECT_NE(err.find("usage: zara10-tool " + std::string(command.name)), std::string::npos)
        << command.name << ": " << err;
  }
}

}  // namespace
