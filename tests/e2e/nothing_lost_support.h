// Runs the real reader for the tests of bad input and of saves that fail:
// as a user who cannot read what root can, with a limit on the size of the
// files it may write, or in the background so that it can be sent a signal.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <thread>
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
  // SIGINT and SIGQUIT ignored, as a shell starts a background job.
  bool interrupts_ignored = false;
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

constexpr const char* kStrace = "/usr/bin/strace";
// strace -f -qq with these options, then env (with LeakSanitizer off, which
// cannot work under ptrace), ready for the program's own argv.
std::vector<std::string> Strace(const std::vector<std::string>& options);

// Whether strace is there and may trace a program here (ptrace allowed).
bool CanTrace();

// One bookmark slot as the file holds it, and ten slots from the first ones
// given, the rest empty.
std::string Slot(uint8_t entry, uint32_t top_line);
std::string Slots(const std::vector<std::string>& slots);

// The sample issue with the colour settings (no start-up question) in
// <dir>/<name>.
std::string SampleIssue(const std::string& dir, const std::string& name = "issue");

std::string Slurp(const std::string& path);
void Spit(const std::string& path, const std::string& bytes);

// Reads a FIFO to its end in a thread, which lets a reader held in a dump
// into it go on.
class FifoDrain {
 public:
  explicit FifoDrain(std::string path);
  ~FifoDrain();
  FifoDrain(const FifoDrain&) = delete;
  FifoDrain& operator=(const FifoDrain&) = delete;

 private:
  std::string path_;
  std::thread thread_;
};

// The process that a wrapper (strace) runs the reader in, once it runs it:
// the child of pid that the reader is (strace makes short-lived children
// of its own first); -1 when none shows up.
pid_t ReaderUnder(pid_t pid);

}  // namespace reliability
