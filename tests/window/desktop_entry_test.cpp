// The installed desktop entry starts the installed reader in a window, as a
// desktop's launcher runs it: its Exec line through PATH, from a folder
// that is no issue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"
#include "window/x_session.h"

namespace {

constexpr int kTimeoutMs = 15000;

// The words of the entry's Exec line; it needs no field codes and no
// quoting, which the test checks too.
std::vector<std::string> ExecLine(const std::string& entry) {
  std::istringstream lines(entry);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Exec=", 0) != 0) continue;
    EXPECT_EQ(line.find_first_of("%\"'\\"), std::string::npos) << line;
    std::vector<std::string> words;
    std::istringstream split(line.substr(5));
    for (std::string word; split >> word;) words.push_back(word);
    return words;
  }
  ADD_FAILURE() << "no Exec line in\n" << entry;
  return {};
}

TEST(DesktopEntry, OpensTheInstalledReaderInAWindow) {
  test::XServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  test::ScratchDir prefix, home, state;
  test::RunResult install = test::InstallBuild(prefix.path());
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  std::vector<std::string> exec = ExecLine(prefix.Read("share/applications/zara10.desktop"));
  ASSERT_FALSE(exec.empty());
  EXPECT_EQ(exec[0], "zara10");

  std::vector<std::string> argv = {"/usr/bin/env",
                                   "PATH=" + (prefix / "bin") + ":" + std::getenv("PATH"),
                                   "XDG_STATE_HOME=" + state.path()};
  argv.insert(argv.end(), exec.begin(), exec.end());
  test::Background reader(argv, home.path());
  std::string window = test::FindWindow(reader.pid(), kTimeoutMs);
  ASSERT_FALSE(window.empty()) << reader.Stderr();
  ASSERT_TRUE(test::CloseWindow(window));
  ASSERT_TRUE(reader.WaitExit(kTimeoutMs)) << reader.Stderr();
  EXPECT_EQ(reader.exit_code(), 0) << reader.Stderr();
}

}  // namespace
