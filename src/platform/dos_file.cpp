#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "machine_internal.h"
#include "platform/beneath.h"
#include "platform/dos_path.h"

namespace platform {
namespace {

uint16_t io_result = 0;

void OpenFile(DosFile& file, std::string_view dos_path, bool create) {
  if (internal::IoBlocked()) return;
  // Opening a file that is open closes it first.
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  file.writing = create;
  if (!create) internal::PrepareToRead(dos_path);
  DosEntry entry;
  uint16_t error = FindDosEntry(dos_path, create, entry);
  file.host_path = entry.root_dir + "/" + entry.relative;
  if (error != 0) {
    internal::SetIoResult(error);
    return;
  }
  BeneathFd fd = OpenDosEntry(entry, create ? O_RDWR | O_CREAT | O_TRUNC : O_RDONLY);
  if (!fd) {
    internal::SetIoResult(DosCodeOf(fd.failure()));
    return;
  }
  file.fd = fd.release();
}

bool CheckOpen(const DosFile& file) {
  if (file.fd >= 0) return true;
  internal::SetIoResult(kFileNotOpen);
  return false;
}

}  // namespace

uint16_t TakeIoResult() {
  uint16_t code = io_result;
  io_result = 0;
  return code;
}

void FileOpen(DosFile& file, std::string_view dos_path) {
  OpenFile(file, dos_path, false);
}
void FileCreate(DosFile& file, std::string_view dos_path) {
  OpenFile(file, dos_path, true);
}

uint32_t FileRead(DosFile& file, void* buffer, uint32_t count) {
  if (internal::IoBlocked() || !CheckOpen(file)) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    ssize_t got = read(file.fd, out + done, count - done);
    if (got < 0 && errno == EINTR) {
      internal::CheckQuit();  // a slow disk must not keep a quit waiting
      continue;
    }
    if (got < 0) {
      internal::SetIoResult(kDiskReadError);
      break;
    }
    if (got == 0) break;  // the end of the file is not an error
    done += static_cast<uint32_t>(got);
  }
  return done;
}

uint32_t FileWrite(DosFile& file, const void* buffer, uint32_t count) {
  if (internal::IoBlocked() || !CheckOpen(file)) return 0;
  if (!file.writing) {
    internal::SetIoResult(kAccessDenied);
    return 0;
  }
  auto* in = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    ssize_t put = write(file.fd, in + done, count - done);
    if (put < 0 && errno == EINTR) {
      internal::CheckQuit();
      continue;
    }
    if (put <= 0) {
      internal::SetIoResult(kDiskFull);
      break;
    }
    done += static_cast<uint32_t>(put);
  }
  return done;
}

int32_t FileSize(DosFile& file) {
  if (internal::IoBlocked() || !CheckOpen(file)) return 0;
  struct stat info {};
  if (fstat(file.fd, &info) != 0) {
    internal::SetIoResult(kDiskReadError);
    return 0;
  }
  return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}

bool FileEof(DosFile& file) {
  if (internal::IoBlocked() || !CheckOpen(file)) return true;
  off_t here = lseek(file.fd, 0, SEEK_CUR);
  struct stat info {};
  if (here < 0 || fstat(file.fd, &info) != 0) {
    internal::SetIoResult(kDiskReadError);
    return true;
  }
  return here >= info.st_size;
}

void FileClose(DosFile& file) {
  // A handle is given back even while an earlier failure waits to be
  // taken: holding on to it would only leak it.
  if (file.fd < 0) {
    if (!internal::IoBlocked()) internal::SetIoResult(kFileNotOpen);
    return;
  }
  int fd = file.fd;
  file.fd = -1;
  if (close(fd) != 0 && file.writing && errno != EINTR && !internal::IoBlocked()) {
    internal::SetIoResult(kDiskFull);  // the last bytes may not have reached the disk
  }
}

void FileSkipToLast(DosFile& file, uint32_t count) {
  if (internal::IoBlocked() || !CheckOpen(file)) return;
  off_t here = lseek(file.fd, 0, SEEK_CUR);
  struct stat info {};
  if (here < 0 || fstat(file.fd, &info) != 0) {
    internal::SetIoResult(kDiskReadError);
    return;
  }
  if (info.st_size - here > static_cast<off_t>(count) &&
      lseek(file.fd, info.st_size - static_cast<off_t>(count), SEEK_SET) < 0) {
    internal::SetIoResult(kDiskReadError);
  }
}

void FileCommit(DosFile& file) {
  if (internal::IoBlocked() || !CheckOpen(file)) return;
  while (fsync(file.fd) != 0) {
    if (errno != EINTR) {
      internal::SetIoResult(kDiskFull);
      return;
    }
    internal::CheckQuit();
  }
}

void FileRename(std::string_view from_dos_path, std::string_view to_dos_path) {
  if (internal::IoBlocked()) return;
  DosEntry from, to;
  uint16_t error = FindDosEntry(from_dos_path, false, from);
  if (error == 0) error = FindDosEntry(to_dos_path, true, to);
  if (error != 0) {
    internal::SetIoResult(error);
    return;
  }
  // Replacing a file is writing it: one that may not be written (made
  // read-only, or with no permissions at all) is refused, as creating it
  // would be, rather than swapped out through the folder's permissions.
  if (faccessat(to.dir.get(), to.name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0 &&
      faccessat(to.dir.get(), to.name.c_str(), W_OK, 0) != 0) {
    internal::SetIoResult(kAccessDenied);
    return;
  }
  if (renameat(from.dir.get(), from.name.c_str(), to.dir.get(), to.name.c_str()) != 0) {
    internal::SetIoResult(errno == ENOENT   ? kFileNotFound
                          : errno == EXDEV  ? kNotSameDevice
                          : errno == ENOSPC ? kDiskFull
                                            : kAccessDenied);
    return;
  }
  // The new name is only durable once its folder is: without this a power
  // cut can bring back the old entry, or none.
  if (fsync(to.dir.get()) != 0 && errno != EINVAL) internal::SetIoResult(kDiskFull);
}

void FileErase(std::string_view dos_path) {
  if (internal::IoBlocked()) return;
  DosEntry entry;
  uint16_t error = FindDosEntry(dos_path, false, entry);
  if (error != 0) {
    internal::SetIoResult(error);
    return;
  }
  if (unlinkat(entry.dir.get(), entry.name.c_str(), 0) != 0) {
    internal::SetIoResult(errno == ENOENT ? kFileNotFound : kAccessDenied);
  }
}

DosFile::~DosFile() {
  if (fd >= 0) close(fd);
}

namespace internal {

void SetIoResult(uint16_t code) {
  // The first failure is the one reported.
  if (io_result == 0) io_result = code;
}

void PrepareToRead(std::string_view dos_path) {
  if (Frontend* frontend = ActiveFrontend()) frontend->PrepareFile(dos_path);
}

bool IoBlocked() {
  return io_result != 0;
}

void ResetFiles() {
  io_result = 0;
}

}  // namespace internal
}  // namespace platform
