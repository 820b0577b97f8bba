#include "platform/machine.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine_internal.h"
#include "platform/dos_file.h"
#include "platform/random.h"
#include "platform/shown_name.h"

namespace platform {
namespace {

MachineOptions options;
std::unique_ptr<Frontend> frontend;
QuitHook quit_hook = nullptr;
SaveHook save_hook = nullptr;
bool checkpointing = false;  // the save hook is running: no second one inside it
bool keep_soon = false;      // the save hook is to run at the next idle point
volatile std::sig_atomic_t quit_requested = 0;
// The signal that asked for the quit (0: none), and how many have come.
volatile std::sig_atomic_t quit_signal = 0;
volatile std::sig_atomic_t quit_signals = 0;
bool quitting = false;  // the hook is running: polls inside it must not start it again
std::vector<std::string> held_reports;
// A pipe that a quit request writes to, so that a frontend waiting without
// a deadline wakes for it; made once (frontends ask for it before the
// machine starts), never closed.
int quit_pipe[2] = {-1, -1};

void OpenQuitPipe() {
  if (quit_pipe[0] < 0 && pipe2(quit_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    quit_pipe[0] = quit_pipe[1] = -1;
  }
}

// A request of an earlier run (tests start the machine many times) is gone.
void DrainQuitPipe() {
  char drained[64];
  while (quit_pipe[0] >= 0 && read(quit_pipe[0], drained, sizeof drained) > 0) {
  }
}

void OnQuitSignal(int signal) {
  int saved_errno = errno;  // the pipe's write must not disturb the interrupted code
  if (!quit_signal) quit_signal = signal;
  quit_signals = quit_signals + 1;
  RequestQuit();
  errno = saved_errno;
}

// Whether the signal was ignored when the program started: a background
// job of a shell ignores SIGINT and SIGQUIT, and so does the reader then.
bool IgnoredAtStart(int signal) {
  static bool looked = false, interrupt_ignored = false, quit_ignored = false;
  if (!looked) {
    looked = true;
    struct sigaction old {};
    interrupt_ignored = sigaction(SIGINT, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
    quit_ignored = sigaction(SIGQUIT, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
  }
  return signal == SIGINT ? interrupt_ignored : signal == SIGQUIT && quit_ignored;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a call that waits (a slow disk, a printer that does not
  // read) comes back with EINTR, and its caller runs the quit.
  action.sa_flags = 0;
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    if (!IgnoredAtStart(signal)) sigaction(signal, &action, nullptr);
  }
  // A printer command that has gone away is a device error, not our end.
  std::signal(SIGPIPE, SIG_IGN);
}

// A quit that SIGINT or SIGQUIT asked for ends, once everything is saved
// and the terminal restored, as that signal ends a program: the shell then
// sees the interrupt (status 130 or 131) and stops a loop or script that
// ran the reader. SIGQUIT's core dump is left out: nothing went wrong.
void EndAsInterrupted() {
  int signal = quit_signal;
  if (signal != SIGINT && signal != SIGQUIT) return;
  std::fflush(nullptr);
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

// Every report leaves through SafeLine: whatever outside text it carries
// cannot reach the terminal raw.
void WriteReport(const std::string& line) {
  std::string text = SafeLine(line) + "\n";
  size_t done = 0;
  while (done < text.size()) {
    ssize_t put = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

// The shutdown that a quit request asks for, then the end.
[[noreturn]] void RunQuit() {
  quitting = true;
  if (quit_hook) quit_hook();
  int code = internal::FrontendQuitExitCode();
  StopMachine();
  EndAsInterrupted();
  ExitProgram(code);
}

}  // namespace

void StartMachine(const MachineOptions& machine_options, std::unique_ptr<Frontend> new_frontend) {
  options = machine_options;
  if (options.issue_dir.empty()) options.issue_dir.assign(1, '.');
  if (options.state_dir.empty()) options.state_dir = options.issue_dir;
  frontend = std::move(new_frontend);
  quit_hook = nullptr;
  save_hook = nullptr;
  checkpointing = false;
  keep_soon = false;
  quit_requested = 0;
  quit_signal = 0;
  quitting = false;
  held_reports.clear();
  OpenQuitPipe();
  DrainQuitPipe();
  internal::ResetClock(frontend && frontend->VirtualClock());
  internal::ResetMemory();
  internal::ResetVideo();
  internal::ResetConsole();
  internal::ResetKeyboard();
  internal::ResetMouse();
  internal::ResetVga();
  internal::ResetRandom(options.seed.value_or(0));
  internal::ResetFiles();
  internal::ResetPrinter();
  internal::ResetDocument();
  internal::ResetPresent();
  InstallSignalHandlers();
}

void StopMachine() {
  if (!frontend) return;
  PresentIfChanged();
  internal::ClosePrinter();
  frontend.reset();  // restores the terminal or closes the window
  for (const std::string& line : held_reports) WriteReport(line);
  held_reports.clear();
}

void ExitProgram(int exit_code) {
  StopMachine();
  std::fflush(nullptr);
  std::exit(exit_code);
}

void ReportError(const std::string& line) {
  if (internal::FrontendOwnsTerminal() && isatty(STDERR_FILENO)) {
    held_reports.push_back(line);
  } else {
    WriteReport(line);
  }
}

void RunTimeError(uint16_t code, std::string_view what) {
  std::string line = "Runtime error " + std::to_string(code);
  if (!what.empty()) line += ": " + std::string(what);
  if (!quitting) {
    quitting = true;
    if (quit_hook) quit_hook();
  }
  ReportError(line);
  ExitProgram(code > 255 ? 255 : code);
}

void CheckIoResult(std::string_view what) {
  uint16_t code = TakeIoResult();
  if (code != 0) RunTimeError(code, what);
}

const MachineOptions& Options() {
  return options;
}

void SetQuitHook(QuitHook hook) {
  quit_hook = hook;
}

void SetSaveHook(SaveHook hook) {
  save_hook = hook;
}

void CheckpointNow() {
  if (quitting || checkpointing || !save_hook) return;
  checkpointing = true;
  save_hook();
  checkpointing = false;
}

void KeepSoon() {
  keep_soon = true;
}

namespace internal {

void KeepIfAsked() {
  if (!keep_soon) return;
  keep_soon = false;
  CheckpointNow();
}

}  // namespace internal

void RequestQuit() {
  quit_requested = 1;
  // One byte is enough: the pipe stays readable until the process ends.
  char byte = 1;
  if (quit_pipe[1] >= 0 && write(quit_pipe[1], &byte, 1) < 0) {
    // Full: it is readable already.
  }
}

int QuitRequestFd() {
  OpenQuitPipe();
  return quit_pipe[0];
}

void QuitNow() {
  RequestQuit();
  // Even in the middle of a save: the program will not be resumed, and
  // the shutdown's own save keeps what the interrupted one would have.
  if (!quitting) RunQuit();
  ExitProgram(0);  // when a shutdown was already under way
}

namespace internal {

Frontend* ActiveFrontend() {
  return frontend.get();
}

bool Quitting() {
  return quitting;
}

bool QuitPending() {
  return quit_requested != 0 && !quitting;
}

unsigned QuitSignalCount() {
  return static_cast<unsigned>(quit_signals);
}

void CheckQuit() {
  // A save under way finishes first; the next poll quits.
  if (!quit_requested || quitting || checkpointing || InTurn()) return;
  RunQuit();
}

}  // namespace internal
}  // namespace platform
