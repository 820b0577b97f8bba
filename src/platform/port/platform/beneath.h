// Opening the files of a folder that anybody may have made (an issue, the
// reader's state): nothing outside the folder is ever reached, and nothing
// is waited on. The reader's DOS files and every tool open through here.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class OpenFailure : uint8_t {
  None,
  NotFound,      // no such file
  PathNotFound,  // a folder on the way is missing or is a file
  LeadsOutside,  // a symbolic link on the way leads out of the folder, or links loop
  NotRegular,    // a FIFO, socket, device or folder where a file is wanted
  Denied,        // the permissions say no
  TooManyOpen,
  NoSpace,
  Exists,  // a file created new found its name taken
};

// A descriptor owned by the caller (closed by the destructor), or the reason
// there is none.
class BeneathFd {
 public:
  BeneathFd() = default;
  explicit BeneathFd(int fd) : fd_(fd) {}
  explicit BeneathFd(OpenFailure failure) : failure_(failure) {}
  BeneathFd(BeneathFd&& other) noexcept;
  BeneathFd& operator=(BeneathFd&& other) noexcept;
  BeneathFd(const BeneathFd&) = delete;
  BeneathFd& operator=(const BeneathFd&) = delete;
  ~BeneathFd();

  int get() const { return fd_; }
  int release();  // the caller takes the descriptor over
  explicit operator bool() const { return fd_ >= 0; }
  OpenFailure failure() const { return failure_; }

 private:
  int fd_ = -1;
  OpenFailure failure_ = OpenFailure::None;
};

// The folder itself, as the user named it (the user's own links are
// followed here); a path that is no folder is PathNotFound.
BeneathFd OpenRoot(const std::string& dir);

// Opens path ('/'-separated host names, relative) beneath root. Symbolic
// links are followed only while they stay inside root, "/proc"-style magic
// links never. flags are open(2)'s; the open never blocks, and anything but
// a regular file is NotRegular without ever being opened: the node is
// looked at first through a descriptor that reaches no FIFO and no device
// (O_PATH), and only a regular file is then opened, through that very
// descriptor (/proc/self/fd), so nothing swapped in meanwhile is reached.
// A missing file is created (O_CREAT) only as a new one. mode is for O_CREAT.
BeneathFd OpenFileBeneath(int root, std::string_view path, int flags, mode_t mode = 0666);
// The same for a folder beneath root ("" is root itself), readable so that
// it can be listed and fsynced.
BeneathFd OpenDirBeneath(int root, std::string_view path);

// The two ways OpenFileBeneath and OpenDirBeneath resolve a path, for the
// tests that hold them to one behaviour: the kernel's openat2 with
// RESOLVE_BENEATH (Linux 5.6 on), and a walk one name at a time with
// O_NOFOLLOW used where that call is missing or filtered.
enum class BeneathWay : uint8_t { Auto, Kernel, Walk };
BeneathFd OpenBeneath(int root, std::string_view path, int flags, mode_t mode, BeneathWay way);

// Where a path that leads outside goes: the first symbolic link on the way
// whose target leaves the folder (its path inside it) and that target as it
// is written. False when no link of the path leads out.
struct LinkOut {
  std::string link;
  std::string target;
  bool loop = false;  // the links go round in a circle instead
};
bool FindLinkOut(int root, std::string_view path, LinkOut& out);

// The DOS code page's view of an open failure: the result code a DOS
// open gives for it.
uint16_t DosCodeOf(OpenFailure failure);

}  // namespace platform
