/*
 * Starts programs as child processes with their standard streams on pipes and collects output and
 * exit code. RunReader, RunTool and the install helpers only build argument lists and all end in
 * RunProgram, which returns once both output streams have closed and the child is reaped.
 * ScratchDir supplies the directories they work in. The remaining functions decode dumps, count a
 * process's sleeps from /proc and limit file sizes for the whole test process.
 */
#include "support/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace test {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  // mkdtemp replaces the six X's in place, so it needs a writable buffer that ends in them.
  std::string pattern = (fs::temp_directory_path() / "zara10-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error code overloads keep cleanup failures from throwing out of the destructor.
  std::error_code ignored;
  // Make everything removable again (tests may take write or read bits away).
  for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  fs::path target = fs::path(path_) / name;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::Read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool ScratchDir::Exists(const std::string& name) const {
  return fs::exists(fs::path(path_) / name);
}

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdin_bytes,
                     const std::string& cwd) {
  // A child that ends before reading all its input must not take the test
  // binary down with it: the write then fails with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
  // In each pair, index 0 is the read end and index 1 the write end.
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child must drop its copy of in_pipe[1] too, or its own standard input would never reach
    // end of file.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    // _exit skips the exit handlers and stdio buffers copied from the test binary. As in a shell,
    // 127 means the program could not be executed; 126 here means cwd could not be entered.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent held the output write ends, its reads would never see end of file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Feed stdin and drain both outputs without blocking on either.
  RunResult result;
  size_t written = 0;
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  // With no input the child gets end of file at once. The -1 also makes poll ignore the entry and
  // leave its revents at 0.
  if (stdin_bytes.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  bool out_open = true, err_open = true;
  // Both directions are served in one loop because a child blocked on a full output pipe stops
  // reading its input, and feeding everything first could then deadlock.
  while (out_open || err_open) {
    pollfd fds[3] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                     {err_open ? err_pipe[0] : -1, POLLIN, 0},
                     {in_pipe[1], POLLOUT, 0}};
    poll(fds, 3, 1000);
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      // A hangup counts as readable: bytes may still be buffered, and once they are gone read
      // returns 0 and closes that stream's part of the loop.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n <= 0) {
          (i == 0 ? out_open : err_open) = false;
        } else {
          (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
        }
      }
    }
    if (in_pipe[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in_pipe[1], stdin_bytes.data() + written, stdin_bytes.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // Closing after the last byte is what tells the child its input has ended. A failed write,
      // such as EPIPE, drops the rest.
      if (n < 0 || written == stdin_bytes.size()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  // Still open if the child closed both outputs before taking all its input.
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string ReaderBinary() {
  return ZARA10_BINARY;
}
long long VoluntaryContextSwitches(int pid) {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
  if (error) return -1;
  long long total = 0;
  for (const auto& task : tasks) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      // Matching only at position 0 keeps out the nonvoluntary_ctxt_switches line. The prefix is
      // 24 characters long, and stoll skips the blank before the number.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stoll(line.substr(24));
    }
  }
  return total;
}

long long WakeupsOver(int pid, int milliseconds) {
  long long before = VoluntaryContextSwitches(pid);
  usleep(static_cast<useconds_t>(milliseconds) * 1000);
  long long after = VoluntaryContextSwitches(pid);
  return before < 0 || after < 0 ? -1 : after - before;
}

std::string ToolBinary() {
  return ZARA10_TOOL;
}

RunResult RunReader(const ScratchDir& issue, const std::string& script,
                    const std::vector<std::string>& extra_args) {
  issue.Write("script.txt", script);
  std::vector<std::string> argv = {ReaderBinary(), "--frontend=headless", "--issue=" + issue.path(),
                                   "--script=" + (issue / "script.txt")};
  argv.insert(argv.end(), extra_args.begin(), extra_args.end());
  return RunProgram(argv, "", issue.path());
}

FileSizeLimit::FileSizeLimit(long long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  saved_soft_ = limit.rlim_cur;
  // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG.
  saved_handler_ = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, so the destructor may raise it again without privileges.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // The limit goes back before the signal handler, so no write meets the low limit with the
  // default action restored.
  limit.rlim_cur = static_cast<rlim_t>(saved_soft_);
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, saved_handler_);
}

namespace {

RunResult InstallOutside(const std::string& build, const std::string& stage,
                         const std::string& prefix) {
  std::vector<std::string> argv = {ZARA10_CMAKE, "-DBUILD=" + build, "-DSTAGE=" + stage};
  if (!prefix.empty()) argv.push_back("-DPREFIX=" + prefix);
  // cmake takes -D definitions for a script only ahead of -P.
  argv.push_back("-P");
  argv.push_back(std::string(ZARA10_SOURCE_DIR) + "/tests/support/install_outside.cmake");
  return RunProgram(argv);
}

}  // namespace

RunResult InstallBuild(const std::string& prefix) {
  // The stage lives until the install has finished and is then removed.
  ScratchDir stage;
  return InstallOutside(ZARA10_BUILD_DIR, stage.path(), prefix);
}

RunResult StageInstall(const std::string& stage) {
  return InstallOutside(ZARA10_BUILD_DIR, stage, "");
}

bool NoSkips() {
  const char* value = std::getenv("ZARA10_NO_SKIP");
  return value && std::string(value) == "1";
}

RunResult RunTool(const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> argv = {ToolBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, "", cwd);
}

std::vector<std::string> ScreenLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int AttrAt(const std::string& dump, int row, int column) {
  std::vector<std::string> lines = ScreenLines(dump);
  if (row < 1 || row > static_cast<int>(lines.size())) return -1;
  const std::string& line = lines[static_cast<size_t>(row - 1)];
  // Each cell takes two characters: column 3 starts at offset 4 and needs a line of at least 6. A
  // cell reading "1F" returns 31.
  size_t at = static_cast<size_t>(column - 1) * 2;
  if (at + 2 > line.size()) return -1;
  return std::stoi(line.substr(at, 2), nullptr, 16);
}

}  // namespace test
