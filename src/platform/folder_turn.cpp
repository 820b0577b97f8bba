// Taking turns with the other programs that save in a folder: a lock on
// the folder itself (flock), held through a save's read, write, rename and
// the folder's sync. A waiter waits as long as the holder lives, since the
// kernel frees the lock when the holder ends; only a holder that has been
// stopped (SIGSTOP, Ctrl-Z) for a while, or a quit asked for again while
// for while waiting, ends the wait without the lock.
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "machine_internal.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/runtime.h"

namespace platform {
namespace {

constexpr int kSliceMs = 10;
constexpr int64_t kSayWaitingNs = 1'000'000'000;  // a wait this long is told
constexpr int64_t kLookEveryNs = 100'000'000;     // how often the holder is looked at
constexpr int64_t kStoppedBoundNs = 3'000'000'000;
// A quit that a signal asked for (a logout, whose SIGKILL may follow)
// waits this long at most.
constexpr int64_t kSignalledQuitBoundNs = 2'000'000'000;

int turn_folder = -1;  // the folder whose lock is held
bool in_turn = false;  // between FileTakeTurn and FileEndTurn, lock or not
bool gave_up = false;  // a wait of this run ended for a quit: its end waits no more

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The process that holds the flock on the folder, from /proc/locks; 0
// when it cannot be told (no /proc, a holder on another machine).
long HolderOf(int folder) {
  struct stat info {};
  if (fstat(folder, &info) != 0) return 0;
  char node[64];
  std::snprintf(node, sizeof node, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a waiter's line
    // has "->" after the number.
    std::istringstream words(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    if (!(words >> number >> kind) || kind != "FLOCK") continue;
    if (!(words >> mode >> access >> pid >> file)) continue;
    if (file == node && pid > 0) return pid;
  }
  return 0;
}

// Stopped by a signal ('T'), as opposed to running, sleeping on a slow
// disk, or held by a tracer ('t', which strace's delays are).
bool Stopped(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t name_end = text.rfind(')');
  return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'T';
}

}  // namespace

Turn FileTakeTurn(std::string_view dos_path) {
  FileEndTurn();
  in_turn = true;
  int folder = MachineFolderOf(dos_path);
  if (folder < 0) return Turn::NoLocks;
  const int64_t start_ns = MonotonicNs();
  const unsigned signals_at_start = internal::QuitSignalCount();
  const bool signalled_quit = internal::Quitting() && signals_at_start > 0;
  int64_t looked_ns = 0, stopped_since_ns = -1;
  bool told = false;
  for (;;) {
    if (flock(folder, LOCK_EX | LOCK_NB) == 0) {
      turn_folder = folder;
      return Turn::Taken;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return Turn::NoLocks;  // no locks here
    int64_t now_ns = MonotonicNs();
    if (!told && now_ns - start_ns >= kSayWaitingNs) {
      told = true;
      ReportError("zara10: waiting for another reader to finish saving in this folder");
    }
    if (now_ns - looked_ns >= kLookEveryNs) {
      looked_ns = now_ns;
      long holder = HolderOf(folder);
      if (holder > 0 && Stopped(holder)) {
        if (stopped_since_ns < 0) stopped_since_ns = now_ns;
      } else {
        stopped_since_ns = -1;
      }
    }
    if (stopped_since_ns >= 0 && now_ns - stopped_since_ns >= kStoppedBoundNs) {
      return Turn::HolderStopped;
    }
    // A quit asked for while waiting (a logout's SIGTERM, a second
    // Ctrl-C) must not wait on: a SIGKILL may follow.
    if (internal::QuitSignalCount() != signals_at_start || (gave_up && internal::Quitting()) ||
        (signalled_quit && now_ns - start_ns >= kSignalledQuitBoundNs)) {
      gave_up = true;
      return Turn::GivenUp;
    }
    poll(nullptr, 0, kSliceMs);
  }
}

void FileEndTurn() {
  if (turn_folder >= 0) flock(turn_folder, LOCK_UN);
  turn_folder = -1;
  in_turn = false;
}

namespace internal {

bool InTurn() {
  return in_turn;
}

void ResetTurns() {
  FileEndTurn();
  gave_up = false;
}

}  // namespace internal
}  // namespace platform
