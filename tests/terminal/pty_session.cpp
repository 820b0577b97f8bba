/*
 * Runs a program on a pseudo-terminal and plays the terminal at the other end. The constructor
 * forks and executes the program; the waiting methods then read its output in short slices until
 * their condition holds, it exits or time runs out. Each slice is appended to the kept output and
 * searched at once for questions to answer. No thread does this in the background, so the program
 * gets its answers only while a test is inside one of the waits. The exit status, once collected,
 * also tells the destructor that there is nothing left to kill.
 */
#include "terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test {
namespace {

// A steady clock, so that setting the system time cannot stretch or cut a timeout.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const PtyTerminal& terminal)
    : terminal_(terminal) {
  // The pixel fields stay zero, so the program can learn pixel sizes only from the reports that
  // Answer sends.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(terminal.rows);
  size.ws_col = static_cast<unsigned short>(terminal.columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    setenv("TERM", terminal.term.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv must hold at least one entry and the first must be a
    // path. If it fails, the child leaves with 127, which WaitExit returns, and _exit skips the
    // exit handlers copied from the test process.
    execv(args[0], args.data());
    _exit(127);
  }
  // Keeps reads and writes on the master from blocking, so a stuck program cannot hang the test
  // beyond its timeout.
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtySession::~PtySession() {
  // A negative status means the child has not been reaped. Once it has, its pid may belong to
  // another process and must not be killed.
  if (status_ < 0 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::Write(const std::string& bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    // An error or a full buffer ends the write, and the bytes left over are dropped.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void PtySession::ReadSome(int wait_ms) {
  pollfd in{master_, POLLIN, 0};
  // poll also wakes when the program hangs up; the read then brings no bytes and the output stays
  // as it is.
  if (poll(&in, 1, wait_ms) > 0) {
    char bytes[65536];
    ssize_t n = read(master_, bytes, sizeof bytes);
    if (n > 0) output_.append(bytes, static_cast<size_t>(n));
  }
  Answer();
}

// Each question is answered once, in the order asked, as a terminal would.
void PtySession::Answer() {
  constexpr std::string_view kColourQuery = "\x1b]4;9;?\x1b\\";
  for (;;) {
    size_t at = output_.find("\x1b[", answered_);
    size_t colour = output_.find(kColourQuery, answered_);
    // Takes whichever question comes first. npos is the largest value, so a colour query with no
    // "ESC [" after it passes this test too.
    if (colour != std::string::npos && colour < at) {
      answered_ = colour + kColourQuery.size();
      if (terminal_.answers_colours) Write("\x1b]4;9;rgb:ffff/0000/0000\x1b\\");
      continue;
    }
    if (at == std::string::npos) {
      // An ESC at the very end may get its '[' with the next read, so the search resumes two bytes
      // back. That cannot find an answered sequence again, as the shortest has three bytes.
      answered_ = output_.size() > 2 ? output_.size() - 2 : 0;
      return;
    }
    size_t end = at + 2;
    while (end < output_.size() && ((output_[end] >= '0' && output_[end] <= '9') ||
                                    output_[end] == ';' || output_[end] == '?')) {
      ++end;
    }
    if (end >= output_.size()) {
      answered_ = at;  // the rest of it is still to come
      return;
    }
    std::string params = output_.substr(at + 2, end - at - 2);
    char final = output_[end];
    answered_ = end + 1;
    if (final == 't' && params == "16" && terminal_.reports_cell) {
      // Height goes before width: an 8x17 cell is reported as "6;17;8t".
      Write("\x1b[6;" + std::to_string(terminal_.cell_height) + ";" +
            std::to_string(terminal_.cell_width) + "t");
    } else if (final == 't' && params == "14" && terminal_.reports_area) {
      // The same order for the whole area: 8x17 cells at 80x25 give "4;425;640t".
      Write("\x1b[4;" + std::to_string(terminal_.cell_height * terminal_.rows) + ";" +
            std::to_string(terminal_.cell_width * terminal_.columns) + "t");
    } else if (final == 'c' && params.empty() && terminal_.answers_attributes) {
      Write("\x1b[?62;22c");
    } else if (final == 't' && params.rfind("8;", 0) == 0 && terminal_.resizes) {
      // For "8;25;80" the second semicolon is at index 4, so the rows are "25" and the columns
      // "80". Storing them keeps later area reports and rows() in step with the new size.
      size_t semicolon = params.find(';', 2);
      if (semicolon == std::string::npos) continue;
      terminal_.rows = std::stoi(params.substr(2, semicolon - 2));
      terminal_.columns = std::stoi(params.substr(semicolon + 1));
      winsize size{};
      size.ws_row = static_cast<unsigned short>(terminal_.rows);
      size.ws_col = static_cast<unsigned short>(terminal_.columns);
      ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program
    }
  }
}

bool PtySession::WaitFor(const std::string& text, size_t from, int timeout_ms) {
  // Searches all output kept so far, so text that arrived before the call counts unless from is
  // set past it.
  return WaitUntil([&] { return output_.find(text, from) != std::string::npos; }, timeout_ms);
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  int64_t deadline = NowMs() + timeout_ms;
  while (!condition()) {
    int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    // Slices of at most 20 ms let a condition on something other than the output, such as a log
    // file, be checked again soon.
    ReadSome(static_cast<int>(std::min<int64_t>(left, 20)));
  }
  return true;
}

int PtySession::WaitExit(int timeout_ms) {
  int64_t deadline = NowMs() + timeout_ms;
  while (status_ < 0 && NowMs() < deadline) {
    // Reading goes on while waiting, because a program blocked on a full terminal buffer would
    // never exit.
    ReadSome(20);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A program ended by a signal gives 128 plus its number, as in a shell: SIGTERM, 15, gives
      // 143. Later calls return the stored status without waiting.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      ReadSome(0);
      // What was written just before the end.
      for (int i = 0; i < 5; ++i) ReadSome(10);
    }
  }
  return status_;
}

}  // namespace test
