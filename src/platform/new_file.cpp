#include "platform/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <set>

#include "retried.h"

namespace platform {
namespace {

constexpr const char* kSuffix = ".part";

// This machine's name as a temporary name may hold it: letters and digits.
const std::string& HostTag() {
  static const std::string tag = [] {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string kept;
    for (const char* c = host; *c && kept.size() < 32; ++c) {
      bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
      if (plain) kept += *c;
    }
    return kept.empty() ? std::string("host") : kept;
  }();
  return tag;
}

// The temporary names this process holds now: a name of its own pid that
// is not among them was left by an earlier process of the same pid.
std::set<std::string>& Held() {
  static std::set<std::string> held;
  return held;
}

// NAME.HOST-PID-N.part
std::string TemporaryName(std::string_view name) {
  static unsigned counter = 0;
  return std::string(name) + "." + HostTag() + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + kSuffix;
}

// The pid in a temporary name of this machine; -1 for any other name.
long LeftByPid(const std::string& name) {
  size_t suffix = name.size() >= 5 ? name.size() - 5 : std::string::npos;
  if (suffix == std::string::npos || name.compare(suffix, 5, kSuffix) != 0) return -1;
  size_t dot = name.rfind('.', suffix - 1);
  if (dot == std::string::npos) return -1;
  std::string tag = name.substr(dot + 1, suffix - dot - 1);  // HOST-PID-N
  size_t second = tag.rfind('-');
  size_t first =
      second == std::string::npos || second == 0 ? std::string::npos : tag.rfind('-', second - 1);
  if (first == std::string::npos || tag.substr(0, first) != HostTag()) return -1;
  std::string pid = tag.substr(first + 1, second - first - 1);
  std::string number = tag.substr(second + 1);
  if (pid.empty() || number.empty() || pid.size() > 9) return -1;
  for (char c : pid + number) {
    if (c < '0' || c > '9') return -1;
  }
  return std::stol(pid);
}

bool Running(long pid) {
  if (pid == getpid()) return false;  // our own are told apart by Held()
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

NewFile::NewFile(NewFile&& other) noexcept
    : dir_(other.dir_),
      fd_(other.fd_),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)) {
  other.fd_ = -1;
  other.temporary_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    Discard();
    dir_ = other.dir_;
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    temporary_ = std::move(other.temporary_);
    other.fd_ = -1;
    other.temporary_.clear();
  }
  return *this;
}

NewFile::~NewFile() {
  Discard();
}

bool NewFile::Create(int dir, std::string_view name) {
  Discard();
  dir_ = dir;
  name_ = name;
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  fd_ = Retried([&] { return openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); });
  if (fd_ >= 0) return true;
  // Only a file system that cannot make a nameless file gets a name instead.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
  for (int tries = 0; tries < 4; ++tries) {
    std::string temporary = TemporaryName(name);
    fd_ = Retried([&] {
      return openat(dir, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
    });
    if (fd_ >= 0) {
      temporary_ = temporary;
      Held().insert(temporary_);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Gives the nameless file a name: through /proc, or without /proc by the
// descriptor (allowed to fewer users). Never replaces: EEXIST when taken.
int NewFile::LinkAs(const std::string& name) const {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
  int linked =
      Retried([&] { return linkat(AT_FDCWD, self, dir_, name.c_str(), AT_SYMLINK_FOLLOW); });
  if (linked != 0 && errno == ENOENT) {
    linked = Retried([&] { return linkat(fd_, "", dir_, name.c_str(), AT_EMPTY_PATH); });
  }
  return linked;
}

bool NewFile::LinkTemporaryName() {
  for (int tries = 0; tries < 4; ++tries) {
    std::string temporary = TemporaryName(name_);
    if (LinkAs(temporary) == 0) {
      temporary_ = temporary;
      Held().insert(temporary_);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool NewFile::Install() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (temporary_.empty() && !LinkTemporaryName()) {
    int error = errno;
    Discard();
    errno = error;
    return false;
  }
  if (Retried([&] { return renameat(dir_, temporary_.c_str(), dir_, name_.c_str()); }) != 0) {
    int error = errno;
    Discard();
    errno = error;
    return false;
  }
  Held().erase(temporary_);
  temporary_.clear();
  return CloseAndSyncFolder();
}

bool NewFile::InstallNew() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  bool named = false;
  if (temporary_.empty()) {
    named = LinkAs(name_) == 0;
  } else {
    // A second name that never replaces, then the temporary one removed.
    named = Retried([&] { return linkat(dir_, temporary_.c_str(), dir_, name_.c_str(), 0); }) == 0;
  }
  if (!named) {
    int error = errno;
    Discard();
    errno = error;
    return false;
  }
  Discard();  // the temporary name, if any, and the descriptor
  // The named file stays: Discard only removed what was ours alone.
  if (Retried([&] { return fsync(dir_); }) != 0 && errno != EINVAL) return false;
  return true;
}

bool NewFile::CloseAndSyncFolder() {
  // close() is not started again: the descriptor is gone whatever it says.
  bool closed = close(fd_) == 0 || errno == EINTR;
  fd_ = -1;
  // The new entry is only durable once its folder is; some file systems
  // cannot sync a folder (EINVAL) and need not.
  if (Retried([&] { return fsync(dir_); }) != 0 && errno != EINVAL) return false;
  if (!closed) errno = EIO;
  return closed;
}

void NewFile::Discard() {
  if (!temporary_.empty()) {
    Retried([&] { return unlinkat(dir_, temporary_.c_str(), 0); });
    Held().erase(temporary_);
    temporary_.clear();
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void RemoveLeftNewFiles(int dir) {
  int listing = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  DIR* stream = listing < 0 ? nullptr : fdopendir(listing);
  if (!stream) {
    if (listing >= 0) close(listing);
    return;
  }
  // lseek: a duplicate shares the position of the caller's descriptor.
  rewinddir(stream);
  while (dirent* entry = readdir(stream)) {
    std::string name = entry->d_name;
    long pid = LeftByPid(name);
    if (pid <= 0 || Running(pid) || Held().count(name)) continue;
    struct stat info {};
    if (fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      unlinkat(dir, name.c_str(), 0);
    }
  }
  closedir(stream);
}

}  // namespace platform
