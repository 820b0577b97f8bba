/*
 * Starts the real reader as a child process under the conditions a ChildSetup asks for, and
 * collects its exit code and error text. The Reader constructor works in a fixed order: it opens
 * up the issue if needed, builds argv, then forks, and Exec applies the setup in the child before
 * the program replaces it. Wait stores the exit code, which stays -1 until then. The other
 * functions prepare issue folders and bookmark bytes, and help tests that hold the reader at a
 * FIFO or trace it.
 */
#include "e2e/nothing_lost_support.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/viewer_fixture.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr uid_t kNobody = 65534;

// Lets nobody into the issue as if it were its own: every folder open to
// all, every file readable, and writable where the owner may write. Files
// with no bits at all stay that way: those are the unreadable ones.
void OpenUp(const std::string& dir) {
  chmod(dir.c_str(), 0777);
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      chmod(entry.path().c_str(), 0777);
    } else if ((info.st_mode & 0777) != 0) {
      // Readable by all; writable by all only where the owner may write.
      mode_t mode = info.st_mode & 0777;
      // 0600 and 0644 both become 0666, while 0444 stays 0444, so a file made read-only by a test
      // is still read-only for nobody.
      chmod(entry.path().c_str(), mode | 0444 | ((mode & 0200) ? 0222 : 0));
    }
  }
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void Exec(char* const* argv, const char* cwd, const char* out, const char* err,
                       const ChildSetup& setup) {
  int null = open("/dev/null", O_RDONLY);
  // Opened before the change of folder and user, so a relative path still counts from the parent's
  // folder and nobody needs no rights to the logs.
  int out_fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err_fd = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // 126 stands for a setup step that failed and 127 for a failed exec, as in a shell.
  if (null < 0 || out_fd < 0 || err_fd < 0) _exit(126);
  dup2(null, 0);
  dup2(out_fd, 1);
  dup2(err_fd, 2);
  if (chdir(cwd) != 0) _exit(126);
  if (setup.interrupts_ignored) {
    signal(SIGINT, SIG_IGN);  // as for signals, ignoring survives exec
    signal(SIGQUIT, SIG_IGN);
  }
  // Zero is a real limit: the first byte written fails. The limit also covers the error log, so
  // err() may be cut short.
  if (setup.file_size_limit >= 0) {
    signal(SIGXFSZ, SIG_IGN);  // ignored dispositions survive exec
    rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                 static_cast<rlim_t>(setup.file_size_limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (setup.as_nobody && geteuid() == 0) {
    // The user goes last: once setuid has given up root, the groups could no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
  }
  execvp(argv[0], argv);
  _exit(127);
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  close(fd);
  return bytes;
}

}  // namespace

Reader::Reader(const std::string& issue_dir, const std::string& script_path,
               const std::vector<std::string>& extra, const ChildSetup& setup) {
  // Done in the parent, which is still root; the script must already be in the issue to be opened
  // up with it.
  if (setup.as_nobody && Root()) OpenUp(issue_dir);
  std::vector<std::string> argv = setup.wrapper;
  for (const std::string& arg : {test::ReaderBinary(), "--frontend=headless"s,
                                 "--issue=" + issue_dir, "--script=" + script_path}) {
    argv.push_back(arg);
  }
  argv.insert(argv.end(), extra.begin(), extra.end());
  // These pointers lead into the strings of argv, which must not change from here on. All
  // allocation happens before the fork, since the child may not allocate.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::string out = logs_ / "out", err = logs_ / "err";
  pid_ = fork();
  if (pid_ == 0) Exec(args.data(), issue_dir.c_str(), out.c_str(), err.c_str(), setup);
}

Reader::~Reader() {
  // A negative exit code means the child has not been reaped. After that its pid may belong to
  // another process and must not be killed.
  if (pid_ > 0 && exit_code_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void Reader::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

bool Reader::Wait(int timeout_ms) {
  // A child can be reaped only once, so later calls answer from the stored code, with true even if
  // an earlier call timed out.
  if (exit_code_ >= 0) return true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // An exit with 3 gives 3; death by SIGTERM (15) gives 143.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      exit_code_ = 128 + SIGKILL;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string Reader::err() const {
  return ReadAll(logs_ / "err");
}

test::RunResult RunReaderWith(const test::ScratchDir& issue, const std::string& script,
                              const ChildSetup& setup, const std::vector<std::string>& extra) {
  issue.Write("script.txt", script);
  Reader reader(issue.path(), issue / "script.txt", extra, setup);
  test::RunResult result;
  // A run that hangs is killed after the default 60 seconds and shows up as exit code 137 (128 +
  // 9).
  reader.Wait();
  result.exit_code = reader.exit_code();
  result.err = reader.err();
  return result;
}

bool Root() {
  return geteuid() == 0;
}

// Looks only for the name: the contents may not be complete yet when this returns true.
bool WaitForFile(const std::string& path, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::vector<std::string> Strace(const std::vector<std::string>& options) {
  std::vector<std::string> argv = {kStrace, "-f", "-qq"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back("env");
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Our option comes after the inherited ones so that it wins: "a=1" becomes "a=1:detect_leaks=0".
  argv.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan ? ":" : "") +
                 "detect_leaks=0");
  return argv;
}

bool CanTrace() {
  static const bool traces =
      fs::exists(kStrace) && test::RunProgram({kStrace, "-o", "/dev/null", "true"}).exit_code == 0;
  return traces;
}

std::string Slot(uint8_t entry, uint32_t top_line) {
  std::string slot(1, static_cast<char>(entry));
  for (int shift = 0; shift < 32; shift += 8) slot += static_cast<char>(top_line >> shift);
  return slot;
}

std::string Slots(const std::vector<std::string>& slots) {
  std::string bytes;
  for (const std::string& slot : slots) bytes += slot;
  // Ten slots of 5 bytes make 50. Pass no more than ten: the subtraction is unsigned and would
  // wrap.
  return bytes + std::string(50 - bytes.size(), '\0');
}

std::string SampleIssue(const std::string& dir, const std::string& name) {
  std::string issue = dir + "/" + name;
  fs::create_directories(fs::path(issue).parent_path());
  fs::copy(std::string(ZARA10_BUILD_DIR) + "/sample-issue", issue, fs::copy_options::recursive);
  // Must follow the copy, as it replaces any settings file that came with the sample.
  std::ofstream(issue + "/ZARA10.CFG", std::ios::binary) << viewer_test::ColourSettings();
  return issue;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

FifoDrain::FifoDrain(std::string path) : path_(std::move(path)) {
  // Opening a FIFO for reading blocks until a writer comes, hence the thread; the bytes read are
  // thrown away.
  thread_ = std::thread([this] {
    int fd = open(path_.c_str(), O_RDONLY);
    if (fd < 0) return;
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  });
}

FifoDrain::~FifoDrain() {
  // Opens the other end in case nobody did, so the thread ends.
  int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
  // With no reader on the FIFO, as when the thread has finished, the non-blocking open fails at
  // once and leaves nothing to close. Otherwise this close lets the thread see the end of the file
  // once no other writer remains.
  if (fd >= 0) close(fd);
  thread_.join();
}

pid_t ReaderUnder(pid_t pid) {
  // 500 tries 10 ms apart, so it gives up after about five seconds.
  for (int tries = 0; tries < 500; ++tries) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child = 0; in >> child;) {
      // A child may end while it is read (strace's own, say): that read
      // fails, quietly, rather than throwing as Slurp does.
      std::ifstream named("/proc/" + std::to_string(child) + "/comm");
      std::string comm;
      // The name changes at exec while the pid stays, so a child still called "env" may match on a
      // later try.
      if (std::getline(named, comm) && comm == "zara10") return child;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

}  // namespace reliability
