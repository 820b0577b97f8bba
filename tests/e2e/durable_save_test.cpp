// A save is durable: the new file reaches the disk before the rename shows
// it, and the folder's new entry after it, so a power cut leaves either the
// old file or the new one, never an empty one. The new file is one no other
// program can share: nameless (O_TMPFILE) until it is linked under a name
// of its own and renamed over the old file. Watched with strace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/viewer_fixture.h"
#include "support/harness.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The settings menu, its "save", then out through "End.".
const char kSaveSettings[] =
    "Down Down Down Down Down Down Down Down Down Down Enter Down Down Down Enter "
    "Esc End Enter";

TEST(DurableSave, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
  viewer_test::Issue issue;
  issue.Write("script.txt", kSaveSettings);
  std::string log = issue / "strace.log";
  // LeakSanitizer cannot work under ptrace: a sanitized build checks for
  // leaks everywhere but here.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string no_leak_check =
      "ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
  test::RunResult run = test::RunProgram(
      {"strace", "-f", "-qq", "-o", log, "-e",
       "trace=open,openat,openat2,fsync,fdatasync,rename,renameat,renameat2,link,linkat", "env",
       no_leak_check, test::ReaderBinary(), "--frontend=headless", "--issue=" + issue.path(),
       "--script=" + (issue / "script.txt")});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // openat(4, ".", O_RDWR|O_TMPFILE...) = 5 ... fsync(5) ... linkat(AT_FDCWD,
  // "/proc/self/fd/5", 4, "ZARA10.CFG.HOST-PID-1.part", ...) ... renameat(4,
  // "ZARA10.CFG.HOST-PID-1.part", 4, "ZARA10.CFG") ... fsync(4); without
  // O_TMPFILE the new file is made under that name, with O_EXCL.
  const std::regex open_temp(
      R"(open\w*\(.*("\."|"ZARA10\.CFG\.[^"]*\.part").*(O_TMPFILE|O_CREAT\|O_EXCL).*= (\d+))");
  const std::regex rename_over(
      R"(rename\w*\(\d+, "ZARA10\.CFG\.[^"]*-\d+-\d+\.part", (\d+), "ZARA10\.CFG".*= 0)");
  const std::regex fsync_of(R"(fsync\((\d+)\)\s+= 0)");
  std::vector<std::string> lines = Lines(log);
  int temp_fd = -1, dir_fd = -1;
  bool synced_before = false, synced_after = false, renamed = false;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, open_temp)) {
      temp_fd = std::stoi(match[3]);
    } else if (std::regex_search(line, match, rename_over)) {
      renamed = true;
      dir_fd = std::stoi(match[1]);
    } else if (std::regex_search(line, match, fsync_of)) {
      int fd = std::stoi(match[1]);
      if (!renamed && fd == temp_fd) synced_before = true;
      if (renamed && fd == dir_fd) synced_after = true;
    }
  }
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_TRUE(renamed) << all;
  EXPECT_TRUE(synced_before) << "no fsync of the temporary file before the rename\n" << all;
  EXPECT_TRUE(synced_after) << "no fsync of the folder after the rename\n" << all;
  EXPECT_TRUE(issue.Exists("ZARA10.CFG"));
  for (const auto& entry : std::filesystem::directory_iterator(issue.path())) {
    EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
  }
}

}  // namespace
