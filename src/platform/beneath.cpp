#include "platform/beneath.h"

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <linux/openat2.h>
#endif
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <vector>

#include "machine_internal.h"
#include "platform/dos_file.h"

namespace platform {
namespace {

// As many links as the kernel follows in one path before it calls it a loop.
constexpr int kMaxLinks = 40;
constexpr int kAlways = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

OpenFailure FailureOf(int error) {
  switch (error) {
    case ENOENT:
      return OpenFailure::NotFound;
    case ENOTDIR:
      return OpenFailure::PathNotFound;
    case EXDEV:
    case ELOOP:
      return OpenFailure::LeadsOutside;
    case ENXIO:   // a FIFO without a reader, opened for writing
    case EISDIR:  // a folder opened for writing
      return OpenFailure::NotRegular;
    case EMFILE:
    case ENFILE:
      return OpenFailure::TooManyOpen;
    case ENOSPC:
    case EDQUOT:
      return OpenFailure::NoSpace;
    case EEXIST:
      return OpenFailure::Exists;
    default:
      return OpenFailure::Denied;
  }
}

// The checks every descriptor passes before it is handed out.
BeneathFd Checked(int fd, bool want_dir) {
  if (fd < 0) return BeneathFd(FailureOf(errno));
  BeneathFd owned(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0) return BeneathFd(OpenFailure::Denied);
  // A look with O_NOFOLLOW that found a link: refused as the kernel's ELOOP.
  if (S_ISLNK(info.st_mode)) return BeneathFd(OpenFailure::LeadsOutside);
  bool fits = want_dir ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
  if (!fits) return BeneathFd(want_dir ? OpenFailure::PathNotFound : OpenFailure::NotRegular);
  return owned;
}

std::atomic<bool> kernel_refused{false};  // openat2 missing or filtered: walk from now on

// refused: the call is missing (ENOSYS before Linux 5.6), a sandbox
// filters it (EPERM, E2BIG) or it keeps losing a race (EAGAIN); the walk
// then gives the same answers.
BeneathFd ByKernel(int root, std::string_view path, int flags, mode_t mode, bool want_dir,
                   bool& refused) {
#ifdef __EMSCRIPTEN__
  // A browser page's file system has no such call: the walk answers.
  (void)root, (void)path, (void)flags, (void)mode, (void)want_dir;
  refused = true;
  kernel_refused = true;
  return BeneathFd(OpenFailure::NotFound);
#else
  std::string name(path.empty() ? "." : path);
  open_how how{};
  // A look at a node (O_PATH) takes no other flags; every real open never
  // blocks and never takes a terminal.
  how.flags = static_cast<uint64_t>((flags & O_PATH) ? flags | O_CLOEXEC : flags | kAlways);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  long fd = -1;
  // EAGAIN: a rename or mount elsewhere on the system raced a ".." in the
  // path, and the kernel could not be sure it stayed beneath. It may be
  // asked again; if it keeps saying so, the walk answers this once.
  int races = 0;
  do {
    fd = syscall(SYS_openat2, root, name.c_str(), &how, sizeof how);
  } while (fd < 0 &&
           ((errno == EINTR && !internal::QuitPending()) || (errno == EAGAIN && ++races < 8)));
  refused = fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG || errno == EAGAIN);
  if (refused && errno == ENOSYS) kernel_refused = true;
  return Checked(static_cast<int>(fd), want_dir);
#endif
}

std::deque<std::string> SplitNames(std::string_view path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::string Joined(const std::vector<std::string>& where, const std::string& name) {
  std::string path;
  for (const std::string& part : where) path += part + "/";
  return path + name;
}

// One name at a time, never following a link the kernel would follow for
// us: each link's target is read and walked in its turn, so that a ".."
// above the folder or an absolute target is seen before it is taken.
class Walk {
 public:
  Walk(int root, int flags, mode_t mode, bool want_dir)
      : root_(root), flags_(flags), mode_(mode), want_dir_(want_dir) {}

  BeneathFd Run(std::string_view path) {
    names_ = SplitNames(path);
    while (!names_.empty()) {
      std::string name = std::move(names_.front());
      names_.pop_front();
      if (name == ".") continue;
      if (name == "..") {
        if (folders_.empty()) return Outside();
        folders_.pop_back();
        where_.pop_back();
        continue;
      }
      BeneathFd done;
      if (!Step(name, done)) return done;
    }
    // The path ends on a folder (root itself, a "..", a link to a folder).
    if (!want_dir_) return BeneathFd(OpenFailure::NotRegular);
    return Checked(openat(Here(), ".", O_RDONLY | O_DIRECTORY | kAlways), true);
  }

  const LinkOut& link_out() const { return link_out_; }
  bool escaped() const { return escaped_; }

 private:
  int Here() const { return folders_.empty() ? root_ : folders_.back().get(); }

  BeneathFd Outside() {
    escaped_ = true;
    return BeneathFd(OpenFailure::LeadsOutside);
  }

  // Takes one name; false when the walk has ended, with its result in done.
  bool Step(const std::string& name, BeneathFd& done) {
    bool last = names_.empty();
    BeneathFd node(openat(Here(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!node) {
      bool create = errno == ENOENT && last && (flags_ & O_CREAT) && !want_dir_;
      if (create) {
        done = Open(name);
      } else {
        done = BeneathFd(FailureOf(errno));
      }
      return false;
    }
    struct stat info {};
    if (fstat(node.get(), &info) != 0) {
      done = BeneathFd(OpenFailure::Denied);
      return false;
    }
    if (S_ISLNK(info.st_mode)) {
      if (last && (flags_ & O_NOFOLLOW)) {
        done = BeneathFd(OpenFailure::LeadsOutside);  // as the kernel's ELOOP
        return false;
      }
      return Follow(node.get(), name, done);
    }
    if (S_ISDIR(info.st_mode)) {
      folders_.push_back(std::move(node));
      where_.push_back(name);
      return true;
    }
    if (!last || want_dir_) {
      done = BeneathFd(OpenFailure::PathNotFound);
      return false;
    }
    done = Open(name);
    return false;
  }

  // The link's target takes its place in the names still to walk.
  bool Follow(int link, const std::string& name, BeneathFd& done) {
    char target[4096];
    ssize_t length = readlinkat(link, "", target, sizeof target);
    if (length < 0 || static_cast<size_t>(length) == sizeof target) {
      done = BeneathFd(OpenFailure::Denied);
      return false;
    }
    link_out_ = {Joined(where_, name), std::string(target, static_cast<size_t>(length)), false};
    if (++links_ > kMaxLinks) {
      link_out_.loop = true;
      done = Outside();
      return false;
    }
    if (target[0] == '/') {
      done = Outside();
      return false;
    }
    std::deque<std::string> more = SplitNames(link_out_.target);
    names_.insert(names_.begin(), more.begin(), more.end());
    return true;
  }

  BeneathFd Open(const std::string& name) {
    // O_NOFOLLOW: a link swapped in since the name was looked at is refused.
    int always = (flags_ & O_PATH) ? O_CLOEXEC : kAlways;
    return Checked(openat(Here(), name.c_str(), flags_ | O_NOFOLLOW | always, mode_), want_dir_);
  }

  int root_, flags_;
  mode_t mode_;
  bool want_dir_;
  std::deque<std::string> names_;
  std::vector<BeneathFd> folders_;  // the folders walked into below root
  std::vector<std::string> where_;  // their names
  int links_ = 0;
  LinkOut link_out_;
  bool escaped_ = false;
};

BeneathFd Find(int root, std::string_view path, int flags, mode_t mode, BeneathWay way) {
  bool want_dir = (flags & O_DIRECTORY) != 0;
  if (way == BeneathWay::Auto) way = kernel_refused ? BeneathWay::Walk : BeneathWay::Kernel;
  if (way == BeneathWay::Kernel) {
    bool refused = false;
    BeneathFd fd = ByKernel(root, path, flags, mode, want_dir, refused);
    if (!refused) return fd;
  }
  return Walk(root, flags, mode, want_dir).Run(path);
}

// Whether /proc can reopen a descriptor; checked once. A browser page's
// file system has a /proc/self/fd whose entries only name the file.
bool ProcReopens() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  static const bool there = access("/proc/self/fd", X_OK) == 0;
  return there;
#endif
}

// Opens the very file that the O_PATH descriptor node was made for, with
// flags: whatever has been swapped in at its name since it was looked at
// (a FIFO, a device) is never reached. Without /proc the name is walked
// again, and what it leads to must be the file that was looked at.
BeneathFd Reopen(int root, std::string_view path, const BeneathFd& node, const struct stat& looked,
                 int flags, BeneathWay way) {
  int reopen_flags = flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW | O_DIRECTORY);
  BeneathFd fd;
  if (ProcReopens()) {
    std::string self = "/proc/self/fd/" + std::to_string(node.get());
    fd = Checked(open(self.c_str(), reopen_flags | kAlways), false);
  } else {
    fd = Find(root, path, reopen_flags | (flags & O_NOFOLLOW), 0, way);
  }
  struct stat opened {};
  if (fd && (fstat(fd.get(), &opened) != 0 || opened.st_dev != looked.st_dev ||
             opened.st_ino != looked.st_ino)) {
    return BeneathFd(OpenFailure::Denied);  // something else took its place meanwhile
  }
  return fd;
}

// Nothing but a regular file is ever opened: a look at the node (O_PATH,
// which reaches no FIFO and no device driver) comes first, and only a
// regular file is then opened for real. A missing file that may be
// created is created new (O_EXCL), so it cannot be anything else either.
BeneathFd Resolve(int root, std::string_view path, int flags, mode_t mode, BeneathWay way) {
  if ((flags & (O_DIRECTORY | O_PATH)) != 0) return Find(root, path, flags, mode, way);
  for (int tries = 0; tries < 4; ++tries) {
    BeneathFd node = Find(root, path, O_PATH | (flags & O_NOFOLLOW), 0, way);
    if (node) {
      struct stat looked {};
      if (fstat(node.get(), &looked) != 0) return BeneathFd(OpenFailure::Denied);
      return Reopen(root, path, node, looked, flags, way);
    }
    if (node.failure() != OpenFailure::NotFound || !(flags & O_CREAT)) {
      // A link that O_NOFOLLOW stops is a link as the kernel's ELOOP says.
      return node;
    }
    BeneathFd made = Find(root, path, flags | O_EXCL, mode, way);
    // The kernel's O_EXCL takes a link that leads to a missing file inside
    // as the name taken; the walk follows it and creates the file it names.
    if (!made && made.failure() == OpenFailure::Exists && way != BeneathWay::Walk) {
      made = Find(root, path, flags | O_EXCL, mode, BeneathWay::Walk);
    }
    if (made || made.failure() != OpenFailure::Exists) return made;
    // Something took the name between the look and the create: look again.
  }
  return BeneathFd(OpenFailure::Denied);
}

}  // namespace

BeneathFd::BeneathFd(BeneathFd&& other) noexcept : fd_(other.release()), failure_(other.failure_) {}

BeneathFd& BeneathFd::operator=(BeneathFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    failure_ = other.failure_;
    fd_ = other.release();
  }
  return *this;
}

BeneathFd::~BeneathFd() {
  if (fd_ >= 0) close(fd_);
}

int BeneathFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

BeneathFd OpenRoot(const std::string& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | kAlways);
  if (fd < 0 && errno != EMFILE && errno != ENFILE) return BeneathFd(OpenFailure::PathNotFound);
  return Checked(fd, true);
}

BeneathFd OpenBeneath(int root, std::string_view path, int flags, mode_t mode, BeneathWay way) {
  return Resolve(root, path, flags, mode, way);
}

BeneathFd OpenFileBeneath(int root, std::string_view path, int flags, mode_t mode) {
  return Resolve(root, path, flags & ~O_DIRECTORY, mode, BeneathWay::Auto);
}

BeneathFd OpenDirBeneath(int root, std::string_view path) {
  return Resolve(root, path, O_RDONLY | O_DIRECTORY, 0, BeneathWay::Auto);
}

bool FindLinkOut(int root, std::string_view path, LinkOut& out) {
  Walk walk(root, O_PATH, 0, false);
  walk.Run(path);
  if (!walk.escaped()) return false;
  out = walk.link_out();
  return true;
}

uint16_t DosCodeOf(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::None:
      return 0;
    case OpenFailure::NotFound:
    case OpenFailure::LeadsOutside:
      return kFileNotFound;
    case OpenFailure::PathNotFound:
      return kPathNotFound;
    case OpenFailure::TooManyOpen:
      return kTooManyOpenFiles;
    case OpenFailure::NoSpace:
      return kDiskFull;
    case OpenFailure::NotRegular:
    case OpenFailure::Denied:
    case OpenFailure::Exists:
      return kAccessDenied;
  }
  return kAccessDenied;
}

}  // namespace platform
