#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::terminal {
namespace {

// State the signal handlers reach. Plain storage, set up before the
// handlers are installed, so that restoring needs nothing but write() and
// tcsetattr(), both safe in a handler.
struct Saved {
  termios original{};
  char restore[512] = {};
  size_t restore_length = 0;
  volatile sig_atomic_t active = 0;
  int pipe_read = -1, pipe_write = -1;
  volatile sig_atomic_t signals = 0;
};
Saved saved;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_crash[sizeof kCrashSignals / sizeof kCrashSignals[0]];
struct sigaction previous_winch, previous_cont;

void RestoreNow() {
  if (!saved.active) return;
  saved.active = 0;
  size_t done = 0;
  while (done < saved.restore_length) {
    ssize_t n = write(STDOUT_FILENO, saved.restore + done, saved.restore_length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.original);
}

void OnCrash(int signal_number) {
  int saved_errno = errno;
  RestoreNow();
  errno = saved_errno;
  // The handler was installed with SA_RESETHAND | SA_NODEFER: raising again
  // takes the default action (the core dump, the report) at once.
  raise(signal_number);
}

void Notify(uint32_t bit) {
  saved.signals = saved.signals | static_cast<sig_atomic_t>(bit);
  if (saved.pipe_write >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(saved.pipe_write, &byte, 1);
  }
}

void OnWinch(int) {
  int saved_errno = errno;
  Notify(kSignalResized);
  errno = saved_errno;
}

void OnCont(int) {
  int saved_errno = errno;
  Notify(kSignalContinued);
  errno = saved_errno;
}

void AtExit() {
  RestoreNow();
}

void InstallHandlers() {
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(AtExit);
    at_exit_registered = true;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnCrash;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
    sigaction(kCrashSignals[i], &action, &previous_crash[i]);
  }
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnWinch;
  sigaction(SIGWINCH, &action, &previous_winch);
  action.sa_handler = OnCont;
  sigaction(SIGCONT, &action, &previous_cont);
}

void RemoveHandlers() {
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
    sigaction(kCrashSignals[i], &previous_crash[i], nullptr);
  }
  sigaction(SIGWINCH, &previous_winch, nullptr);
  sigaction(SIGCONT, &previous_cont, nullptr);
}

termios RawMode(termios mode) {
  // No echo, no line editing, no signals from keys (Ctrl-C is a key for
  // the program), no flow control (Ctrl-S, Ctrl-Q are keys too), no CR/NL
  // translation in either direction.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

// Mouse reports: presses and releases (1000), motion while a button is held
// (1002), in the SGR form (1006) that has no limit on the column.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// GNU screen, once a window asks for mouse reports, reads the terminal's
// input for them itself and holds a lone Esc until the next byte comes
// (whatever the mode): the first Esc seems lost, the second gives both.
// Asked of the terminal outside through screen's pass-through string
// instead, the reports come in as typed bytes, and so does Esc, at once.
std::string ThroughScreen(const char* sequence) {
  return std::string("\x1bP") + sequence + "\x1b\\";
}
// No automatic margins: a glyph in the last column never scrolls the screen.
constexpr const char* kWrapOff = "\x1b[?7l";
constexpr const char* kWrapOn = "\x1b[?7h";

}  // namespace

bool Terminal::Open(const TermCaps& caps, bool mouse, std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "the terminal frontend needs standard input and output to be a terminal";
    return false;
  }
  if (saved.active) {
    error = "the terminal is already in use";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &saved.original) != 0) {
    error = std::string("cannot read the terminal's mode: ") + std::strerror(errno);
    return false;
  }
  std::string restore;
  std::string mouse_on = caps.inside_screen ? ThroughScreen(kMouseOn) : kMouseOn;
  std::string mouse_off = caps.inside_screen ? ThroughScreen(kMouseOff) : kMouseOff;
  if (mouse) restore += mouse_off;
  restore += "\x1b[0m\x1b(B";
  restore += kWrapOn;
  restore += caps.show_cursor;
  restore += caps.keypad_off;
  restore += caps.leave_screen;
  // Without an alternate screen (TERM=linux) the last screen would stay in
  // the reader's colours under the shell: cleared in the terminal's own.
  if (caps.leave_screen.empty()) restore += "\x1b[H\x1b[2J";
  if (restore.size() > sizeof saved.restore) restore.resize(sizeof saved.restore);
  std::memcpy(saved.restore, restore.data(), restore.size());
  saved.restore_length = restore.size();

  enter_ = caps.enter_screen + caps.keypad_on + kWrapOff + caps.hide_cursor;
  if (mouse) enter_ += mouse_on;

  int fds[2];
  if (saved.pipe_read < 0 && pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    saved.pipe_read = fds[0];
    saved.pipe_write = fds[1];
  }
  saved.signals = 0;
  InstallHandlers();
  termios raw = RawMode(saved.original);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  saved.active = 1;
  open_ = true;
  gone_ = false;
  Write(enter_);
  return true;
}

void Terminal::Reenter() {
  if (!open_) return;
  termios raw = RawMode(saved.original);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  saved.active = 1;
  Write(enter_);
}

void Terminal::Close() {
  if (!open_) return;
  open_ = false;
  RestoreNow();
  RemoveHandlers();
}

void Terminal::AlsoOnRestore(std::string_view bytes) {
  if (!open_ || saved.restore_length + bytes.size() > sizeof saved.restore) return;
  // The bytes go in before the length grows: a signal handler that restores
  // in between writes the old sequence whole.
  std::memcpy(saved.restore + saved.restore_length, bytes.data(), bytes.size());
  saved.restore_length += bytes.size();
}

TerminalSize Terminal::Size() const {
  TerminalSize size;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size.rows = ws.ws_row;
    size.columns = ws.ws_col;
    size.pixel_width = ws.ws_xpixel;
    size.pixel_height = ws.ws_ypixel;
  }
  return size;
}

int Terminal::signal_fd() const {
  return saved.pipe_read;
}

uint32_t Terminal::TakeSignals() {
  char drain[64];
  while (saved.pipe_read >= 0 && read(saved.pipe_read, drain, sizeof drain) > 0) {
  }
  uint32_t signals = static_cast<uint32_t>(saved.signals);
  saved.signals = 0;
  return signals;
}

bool Terminal::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      gone_ = true;  // hung up: nothing more to show
    }
  }
  return !gone_;
}

}  // namespace platform::terminal
