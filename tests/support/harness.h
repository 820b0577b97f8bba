// Runs the real zara10 (or zara10-tool) in a scratch issue directory and
// reads back what it left: the dumps a headless script asked for, the files
// it wrote, its output and exit code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test {

struct RunResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh directory under the system's temp dir, removed at destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;  // makes parent dirs
  std::string Read(const std::string& name) const;                      // "" when missing
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

// Runs a program with arguments (no shell; a bare name is looked up in PATH),
// optional standard input, in cwd.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdin_bytes = "",
                     const std::string& cwd = "");

// Runs zara10 --frontend=headless --issue=<dir> --script=<file holding script>
// plus extra arguments; the script is written into the directory as "script.txt".
RunResult RunReader(const ScratchDir& issue, const std::string& script,
                    const std::vector<std::string>& extra_args = {});
RunResult RunTool(const std::vector<std::string>& args, const std::string& cwd = "");

// 25 lines of a `screen` dump, without their line ends.
std::vector<std::string> ScreenLines(const std::string& dump);
// The two hex digits of cell (row, column), 1-based, of an `attrs` dump, as a number.
int AttrAt(const std::string& dump, int row, int column);

// Voluntary context switches of all of a process's threads so far, from
// /proc: how often it went to sleep, which is how often it woke. -1 when
// the process is gone.
long long VoluntaryContextSwitches(int pid);
// Those a process makes over the given time.
long long WakeupsOver(int pid, int milliseconds);

// While it lives, a file this process writes may not grow past `bytes`:
// the write of the next byte fails (EFBIG), as on a disk that fills up
// there.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long saved_soft_ = 0;
  void (*saved_handler_)(int) = nullptr;
};

// Installs the build into prefix as `cmake --install` does, without writing
// into the build (tests/support/install_outside.cmake): the suite may run
// while the build is being used, and it changes nothing there.
RunResult InstallBuild(const std::string& prefix);
// Writes into stage an install project of the build for cpack, which
// likewise writes nothing into the build.
RunResult StageInstall(const std::string& stage);

// True under scripts/test (and so in CI), which sets ZARA10_NO_SKIP=1 once
// it has installed everything: there a test that lacks what setup installs
// fails instead of skipping.
bool NoSkips();

std::string ReaderBinary();
std::string ToolBinary();

// "stem" + number + suffix ("s3.txt"): a dump's name in a numbered series.
// (Built by appending: GCC 12 at -O3 warns falsely of overlapping copies in
// a literal + std::string.)
inline std::string Numbered(std::string_view stem, size_t number, std::string_view suffix = "") {
  std::string name(stem);
  name += std::to_string(number);
  name += suffix;
  return name;
}

}  // namespace test

// Skips the test with a one-line reason when condition is false (what it
// needs is missing: scripts/setup test installs it), or fails it under
// ZARA10_NO_SKIP=1, where nothing may be missing.
#define ZARA10_NEEDS(condition, reason)                                                 \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      if (test::NoSkips()) FAIL() << reason << ", and ZARA10_NO_SKIP=1 allows no skip"; \
      GTEST_SKIP() << reason;                                                           \
    }                                                                                   \
  } while (false)
