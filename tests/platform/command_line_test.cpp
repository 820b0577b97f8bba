/*
 * Runs the built programs as child processes and judges the command line by exit code, standard
 * output and standard error alone. The help, version and error tests need no issue folder, since
 * those runs end before any reading starts. The later tests start the reader headless on a scratch
 * folder, with a script that saves the screen to a file, and read that file back to see how the
 * parameters were understood. The usage text also serves as the list of options against which the
 * documents are checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing document shows up as failed
// searches in it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes the arguments by value because the program's own path has to be put in front as argv[0].
test::RunResult RunZara10(std::vector<std::string> args) {
  args.insert(args.begin(), test::ReaderBinary());
  return test::RunProgram(args);
}

// The "M" before --version shows that a DOS parameter does not keep the option from being seen.
// Comparing rfind(text, 0) with 0 asks whether the output starts with the text.
TEST(CommandLine, HelpAndVersion) {
  test::RunResult help = RunZara10({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("usage: zara10 [DOS parameters] [--options]"), std::string::npos);
  EXPECT_NE(help.out.find("--printer='|COMMAND'"), std::string::npos);
  test::RunResult version = RunZara10({"M", "--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("zara10 " ZARA10_VERSION "\n", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("License GPL-3.0-or-later"), std::string::npos);
  test::RunResult tool = test::RunProgram({ZARA10_TOOL, "--version"});
  EXPECT_EQ(tool.out.rfind("zara10-tool " ZARA10_VERSION "\n", 0), 0u) << tool.out;
  EXPECT_NE(tool.out.find("License GPL-3.0-or-later"), std::string::npos);
}

// The usage comes from the table that parses the options: every option it
// lists is taken, and the reading guide and the manual page describe each
// one.
TEST(CommandLine, EveryOptionOfTheUsageIsTakenAndDocumented) {
  std::string usage = RunZara10({"--help"}).out;
  EXPECT_NE(usage.find("default: LPT1.PRN\n                              beside ZARA10.CFG"),
            std::string::npos)
      << "the printer file lies beside the settings, as the reading guide says\n"
      << usage;
  std::string guide = ReadFile(std::string(ZARA10_SOURCE_DIR) + "/docs/reading.md");
  std::string manual = ReadFile(std::string(ZARA10_SOURCE_DIR) + "/docs/zara10.1.in");
  // Matches only lines indented by exactly two spaces, which passes over deeper continuation
  // lines. The name ends at the first character that is not a small letter or hyphen, so
  // "--printer='|COMMAND'" yields "--printer".
  std::regex option_line(R"(^  (--[a-z-]+))");
  int options = 0;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, option_line)) continue;
    std::string name = match[1];
    ++options;
    // Only the opening backtick is included, so that an option written with its value, such as
    // `--seed=7`, is found as well.
    EXPECT_NE(guide.find("`" + name), std::string::npos) << name << " in docs/reading.md";
    // The manual page source writes each hyphen as "\-", so "--cell-width" is looked for as
    // "\-\-cell\-width".
    std::string roff = std::regex_replace(name, std::regex("-"), "\\-");
    EXPECT_NE(manual.find(roff), std::string::npos) << name << " in the manual page";
    if (name == "--help" || name == "--version") continue;
    // Taken: whatever it says about its value, it is not an unknown option.
    test::RunResult run = RunZara10({name + "=x", "--help"});
    EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << name << ": " << run.err;
  }
  // Without a lower bound, a change in the usage's layout could leave the pattern matching nothing
  // and the loop would pass without checking an option.
  EXPECT_GE(options, 14);
}

// Each case must exit with 2, carry its message somewhere in standard error and start that output
// with the program's name.
TEST(CommandLine, ErrorsEndWithCodeTwoAndSayWhat) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"S", "--issue"}, "--issue needs a value"},
      {{"--adapter=cga"}, "--adapter must be colour or mono"},
      {{"--frontend=x11"}, "--frontend must be auto, window, terminal or headless"},
      {{"--seed=-1"}, "--seed must be a number"},
      {{"--seed=12x"}, "--seed must be a number"},
      {{"--cell-width=7"}, "--cell-width must be 8 or 9"},
      {{"--scale=0"}, "--scale must be a number from 1 to 16"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--printer=|"}, "needs a command"},
      {{"--frontend=headless"}, "--frontend=headless needs --script=FILE"},
      // Standard input is a pipe here: no terminal, and no window either.
      {{"--frontend=auto"}, "--frontend=headless --script=FILE"},
  };
  for (const Case& c : cases) {
    test::RunResult result = RunZara10(c.args);
    EXPECT_EQ(result.exit_code, 2) << c.args[0];
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args[0] << ": " << result.err;
    EXPECT_EQ(result.err.rfind("zara10: ", 0), 0u) << result.err;
  }
}

}  // namespace

namespace {

// The run also shows that "color" is accepted, though the error message for --adapter names only
// "colour".
TEST(CommandLine, PortOptionsAreTakenOutBeforeTheDosParameters) {
  test::ScratchDir issue;
  // S and N answer both start-up questions, whatever options stand between.
  test::RunResult run = test::RunReader(issue, "screen " + (issue / "s.txt") + "\n",
                                        {"S", "--seed=7", "--adapter=color", "N"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string screen = issue.Read("s.txt");
  // A "vagy" on the screen is taken as a start-up question still waiting. The check for an empty
  // screen belongs with it, since an empty file would pass the search as well.
  EXPECT_EQ(screen.find("vagy"), std::string::npos) << screen;
  EXPECT_FALSE(screen.empty());
}

// The GNU forms: an option's value after "=" or as the next argument, which
// is then no DOS parameter.
TEST(CommandLine, AValueMayBeTheNextArgument) {
  test::ScratchDir issue;
  issue.Write("script", "screen " + (issue / "s.txt") + "\n");
  // "7" stands between S and N on purpose: were it left among the DOS parameters, it would come
  // where the second answer is expected.
  test::RunResult run = RunZara10({"--issue", issue.path(), "--frontend", "headless", "--script",
                                   issue / "script", "S", "--seed", "7", "N"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string screen = issue.Read("s.txt");
  EXPECT_FALSE(screen.empty());
  EXPECT_EQ(screen.find("vagy"), std::string::npos) << screen;
  // Taken even when it looks like an option: as GNU programs take it.
  EXPECT_NE(RunZara10({"--seed", "--help"}).err.find("--seed must be a number"), std::string::npos);
}

TEST(CommandLine, AMissingIssueDirectoryIsAnError) {
  test::ScratchDir scratch;
  // The frontend and script are given so that the run gets past the check that headless needs a
  // script, leaving the folder as the error to report.
  test::RunResult run =
      RunZara10({"--frontend=headless", "--script=-", "--issue=" + (scratch / "nowhere")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("no issue directory"), std::string::npos) << run.err;
}

}  // namespace
