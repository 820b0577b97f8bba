#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <string>

#include "machine_internal.h"
#include "platform/codepage.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/machine.h"

extern char** environ;

namespace platform {
namespace {

// How long a printer may take no byte before it counts as failed.
constexpr uint64_t kPrinterTimeoutMs = 10'000;
constexpr int kPollSliceMs = 100;      // how often a waiting print looks for a quit
constexpr uint64_t kQuitWaitMs = 250;  // what a printer command gets at a quit

int printer_fd = -1;
pid_t printer_pid = -1;  // the command a "|command" destination runs

bool IsPipe() {
  return Options().printer.kind == PrinterTarget::Kind::Command;
}

int OpenFileDestination() {
  const PrinterTarget& target = Options().printer;
  int flags = O_WRONLY | O_APPEND | O_CREAT;
  // A destination the user names with --printer may be a link or a device.
  if (target.kind == PrinterTarget::Kind::File) {
    return open(target.where.c_str(), flags | O_CLOEXEC, 0666);
  }
  // The default one is in a folder anybody may have made: a link planted
  // there must not send the article into some other file, nor a FIFO hold
  // the reader, nor a second name of a file elsewhere (a hard link) take
  // the printout into that file.
  DosEntry entry;
  if (FindDosEntry("LPT1.PRN", true, entry) != 0) return -1;
  BeneathFd fd = OpenDosEntry(entry, flags | O_NOFOLLOW);
  struct stat info {};
  if (!fd || fstat(fd.get(), &info) != 0 || info.st_nlink > 1) return -1;
  return fd.release();
}

// Starts the user's command with the printer's bytes on its standard input.
int OpenPipeDestination() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  if (internal::FrontendOwnsTerminal()) {
    // Whatever the command says must not scribble over the screen.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // we ignore it; the command should not
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::string command = Options().printer.where;
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), command.data(), nullptr};
  int failed = posix_spawn(&printer_pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (failed != 0) {
    printer_pid = -1;
    close(ends[1]);
    return -1;
  }
  // Never blocked by a command that does not read: the writes wait in poll,
  // where a quit or the printer's time-out can end them.
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  return ends[1];
}

uint64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1'000'000;
}

// A live window or terminal is still listened to while the printer holds
// the reader, so that closing the window reaches it (keys go to the
// keyboard buffer as always); a script's steps wait for the next poll.
void ListenWhileWaiting() {
  Frontend* frontend = internal::ActiveFrontend();
  if (frontend && !internal::VirtualClock()) internal::TakeEvents(*frontend, 0);
}

// Waits until the printer takes more bytes. False when it has taken
// nothing for kPrinterTimeoutMs: a printer that cannot take the bytes has
// failed, as a real one reports when its time-out runs out. A quit asked
// for meanwhile runs from here.
bool WaitForPrinter(uint64_t since_ms) {
  for (;;) {
    internal::CheckQuit();
    ListenWhileWaiting();
    internal::CheckQuit();
    if (MonotonicMs() - since_ms >= kPrinterTimeoutMs) return false;
    pollfd ready{printer_fd, POLLOUT, 0};
    int got = poll(&ready, 1, kPollSliceMs);
    if (got > 0) return true;
    if (got < 0 && errno != EINTR) return false;
  }
}

// At the normal end the reader waits for the command, as for a print job;
// at a quit, or after it failed, it has a moment to finish and is then
// left to finish on its own.
void WaitForCommand(bool bounded) {
  uint64_t start_ms = MonotonicMs();
  for (;;) {
    pid_t done = waitpid(printer_pid, nullptr, bounded ? WNOHANG : 0);
    if (done == printer_pid || (done < 0 && errno != EINTR)) return;
    if (done < 0 && internal::QuitPending()) bounded = true;
    if (bounded) {
      if (MonotonicMs() - start_ms >= kQuitWaitMs) return;
      poll(nullptr, 0, 10);
    }
  }
}

void CloseDestination(bool failed) {
  if (printer_fd >= 0) close(printer_fd);
  printer_fd = -1;
  if (printer_pid > 0) WaitForCommand(failed || internal::Quitting());
  printer_pid = -1;
}

}  // namespace

void PrinterOpen() {
  CloseDestination(false);
}

void PrinterWrite(std::string_view bytes) {
  if (internal::IoBlocked() || bytes.empty()) return;
  std::string text;
  if (Options().printer_encoding == PrinterEncoding::Utf8) {
    text = PrinterBytesToUtf8(bytes);
    bytes = text;
  }
  if (printer_fd < 0) printer_fd = IsPipe() ? OpenPipeDestination() : OpenFileDestination();
  if (printer_fd < 0) {
    internal::SetIoResult(kDeviceWriteFault);
    return;
  }
  size_t done = 0;
  uint64_t progress_ms = MonotonicMs();
  while (done < bytes.size()) {
    ssize_t put = write(printer_fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) {
      internal::CheckQuit();
      continue;
    }
    if (put < 0 && errno == EAGAIN && WaitForPrinter(progress_ms)) continue;
    if (put > 0) progress_ms = MonotonicMs();
    if (put <= 0) {
      // A dead command or a full disk: the device fails this time, and
      // the next print starts afresh.
      internal::SetIoResult(kDeviceWriteFault);
      CloseDestination(true);
      return;
    }
    done += static_cast<size_t>(put);
  }
}

namespace internal {

void ResetPrinter() {
  CloseDestination(false);
}
void ClosePrinter() {
  CloseDestination(false);
}

}  // namespace internal
}  // namespace platform
