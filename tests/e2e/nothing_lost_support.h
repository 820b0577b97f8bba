// Runs the real reader for the tests of bad input and of saves that fail:
// as a user who cannot read what root can, with a limit on the size of the
// files it may write, or in the background so that it can be sent a signal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace reliability {

struct ChildSetup {
  // Run as nobody when the tests run as root, for whom mode 000 stops no
  // read; the issue directory is opened up to nobody for the run.
  bool as_nobody = false;
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write that would make a
  // file longer than this fails (EFBIG) at that byte. Negative: no limit.
  long long file_size_limit = -1;
  // A program the reader runs under (strace with its options), its
  // arguments first; the pid is then that program's.
  std::vector<std::string> wrapper;
};

// zara10 --frontend=headless --issue=DIR --script=SCRIPT EXTRA..., started
// in DIR; standard output and error go to files of their own.
class Reader {
 public:
  Reader(const std::string& issue_dir, const std::string& script_path,
         const std::vector<std::string>& extra = {}, const ChildSetup& setup = {});
  ~Reader();  // kills the program if it still runs
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  pid_t pid() const { return pid_; }
  void Signal(int signal) const;
  // Waits for the end; false (and the program killed) after timeout_ms.
  bool Wait(int timeout_ms = 60000);
  int exit_code() const { return exit_code_; }  // 128 + n when signal n ended it
  std::string err() const;

 private:
  test::ScratchDir logs_;
  pid_t pid_ = -1;
  int exit_code_ = -1;
};

// Writes the script as script.txt into the issue and runs it to the end.
test::RunResult RunReaderWith(const test::ScratchDir& issue, const std::string& script,
                              const ChildSetup& setup, const std::vector<std::string>& extra = {});

// Whether mode 000 keeps a file from a reader run with this setup: always
// when we are not root; as root only for a run as nobody.
bool Root();

// Waits until the file exists (a dump the reader makes at a moment the
// test waits for); false after timeout_ms.
bool WaitForFile(const std::string& path, int timeout_ms = 30000);

}  // namespace reliability
