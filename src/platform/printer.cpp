#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

extern char** environ;

namespace platform {
namespace {

int printer_fd = -1;
pid_t printer_pid = -1;  // the command a "|command" destination runs

bool IsPipe() {
  return !Options().printer.empty() && Options().printer[0] == '|';
}

int OpenFileDestination() {
  const std::string& path = Options().printer;
  int flags = O_WRONLY | O_APPEND | O_CREAT;
  // A destination the user names with --printer may be a link or a device.
  if (!path.empty()) return open(path.c_str(), flags | O_CLOEXEC, 0666);
  // The default one is in a folder anybody may have made: a link planted
  // there must not send the article into some other file, nor a FIFO hold
  // the reader.
  DosEntry entry;
  if (FindDosEntry("LPT1.PRN", true, entry) != 0) return -1;
  return OpenDosEntry(entry, flags | O_NOFOLLOW).release();
}

// Starts the user's command with the printer's bytes on its standard input.
int OpenPipeDestination() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  Frontend* frontend = internal::ActiveFrontend();
  if (frontend && frontend->OwnsTerminal()) {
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
  std::string command = Options().printer.substr(1);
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
  return ends[1];
}

void CloseDestination() {
  if (printer_fd >= 0) close(printer_fd);
  printer_fd = -1;
  if (printer_pid > 0) {
    while (waitpid(printer_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  printer_pid = -1;
}

}  // namespace

void PrinterOpen() {
  CloseDestination();
}

void PrinterWrite(std::string_view bytes) {
  if (internal::IoBlocked() || bytes.empty()) return;
  if (printer_fd < 0) printer_fd = IsPipe() ? OpenPipeDestination() : OpenFileDestination();
  if (printer_fd < 0) {
    internal::SetIoResult(kDeviceWriteFault);
    return;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(printer_fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A dead command or a full disk: the device fails this time, and
      // the next print starts afresh.
      internal::SetIoResult(kDeviceWriteFault);
      CloseDestination();
      return;
    }
    done += static_cast<size_t>(put);
  }
}

namespace internal {

void ResetPrinter() {
  CloseDestination();
}
void ClosePrinter() {
  CloseDestination();
}

}  // namespace internal
}  // namespace platform
