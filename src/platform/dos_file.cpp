#include "platform/dos_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "machine_internal.h"
#include "platform/beneath.h"
#include "platform/dos_path.h"
#include "platform/new_file.h"
#include "retried.h"

namespace platform {

struct DosNewFile {
  NewFile file;
  BeneathFd folder;  // where it takes its name
};

namespace {

uint16_t io_result = 0;

// Gives the handle back: a new file not installed is gone with it.
void DropHandle(DosFile& file) {
  if (file.is_new) {
    delete file.fresh;  // discards the file
    file.fresh = nullptr;
    file.is_new = false;
  } else if (file.fd >= 0) {
    close(file.fd);
  }
  file.fd = -1;
}

uint16_t CodeOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EXDEV:
      return kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
      return kDiskFull;
    default:
      return kAccessDenied;
  }
}

// A file that may be replaced: none there, or one that may be written.
// Replacing a file is writing it: one made read-only, or with no
// permissions at all, is refused rather than swapped out through the
// folder's permissions.
bool MayReplace(int dir, const std::string& name) {
  return faccessat(dir, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 ||
         faccessat(dir, name.c_str(), W_OK, 0) == 0;
}

bool SyncFolder(int dir) {
  return Retried([&] { return fsync(dir); }) == 0 || errno == EINVAL;
}

FileStamp StampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = S_ISREG(info.st_mode);
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.inode = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.modified_ns = int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
  stamp.changed_ns = int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec;
  return stamp;
}

// Renames without replacing anything: the kernel's RENAME_NOREPLACE, or
// where a file system lacks it a hard link (which never replaces either)
// and the old name removed.
bool RenameNoReplace(int from_dir, const std::string& from, int to_dir, const std::string& to) {
#if defined(SYS_renameat2) && !defined(__EMSCRIPTEN__)
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
  if (Retried([&] {
        return static_cast<int>(
            syscall(SYS_renameat2, from_dir, from.c_str(), to_dir, to.c_str(), kNoReplace));
      }) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (Retried([&] { return linkat(from_dir, from.c_str(), to_dir, to.c_str(), 0); }) != 0) {
    return false;
  }
  Retried([&] { return unlinkat(from_dir, from.c_str(), 0); });
  return true;
#else
  if (faccessat(to_dir, to.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return Retried([&] { return renameat(from_dir, from.c_str(), to_dir, to.c_str()); }) == 0;
#endif
}

void OpenFile(DosFile& file, std::string_view dos_path, bool create) {
  if (internal::IoBlocked()) return;
  // Opening a file that is open closes it first.
  DropHandle(file);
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
  if (file.is_new) {
    DropHandle(file);  // closed without being installed: it is gone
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

// The two entries of a rename: false, with the result code set, when
// either cannot be had.
bool FindRenamePair(std::string_view from_dos_path, std::string_view to_dos_path, DosEntry& from,
                    DosEntry& to) {
  if (internal::IoBlocked()) return false;
  uint16_t error = FindDosEntry(from_dos_path, false, from);
  if (error == 0) error = FindDosEntry(to_dos_path, true, to);
  if (error != 0) internal::SetIoResult(error);
  return error == 0;
}

void FileRename(std::string_view from_dos_path, std::string_view to_dos_path) {
  DosEntry from, to;
  if (!FindRenamePair(from_dos_path, to_dos_path, from, to)) return;
  if (!MayReplace(to.dir.get(), to.name)) {
    internal::SetIoResult(kAccessDenied);
    return;
  }
  if (Retried([&] {
        return renameat(from.dir.get(), from.name.c_str(), to.dir.get(), to.name.c_str());
      }) != 0) {
    internal::SetIoResult(errno == ENOENT   ? kFileNotFound
                          : errno == EXDEV  ? kNotSameDevice
                          : errno == ENOSPC ? kDiskFull
                                            : kAccessDenied);
    return;
  }
  // The new name is only durable once its folder is: without this a power
  // cut can bring back the old entry, or none.
  if (!SyncFolder(to.dir.get())) internal::SetIoResult(kDiskFull);
}

void FileErase(std::string_view dos_path) {
  if (internal::IoBlocked()) return;
  DosEntry entry;
  uint16_t error = FindDosEntry(dos_path, false, entry);
  if (error != 0) {
    internal::SetIoResult(error);
    return;
  }
  if (Retried([&] { return unlinkat(entry.dir.get(), entry.name.c_str(), 0); }) != 0) {
    internal::SetIoResult(errno == ENOENT ? kFileNotFound : kAccessDenied);
  }
}

void FileCreateNew(DosFile& file, std::string_view dos_path) {
  if (internal::IoBlocked()) return;
  DropHandle(file);
  file.writing = true;
  DosEntry entry;
  uint16_t error = FindDosEntry(dos_path, true, entry);
  file.host_path = entry.root_dir + "/" + entry.relative;
  if (error != 0) {
    internal::SetIoResult(error);
    return;
  }
  // What a killed save of this machine left here goes first.
  RemoveLeftNewFiles(entry.dir.get());
  auto fresh = std::make_unique<DosNewFile>();
  if (!fresh->file.Create(entry.dir.get(), entry.name)) {
    internal::SetIoResult(CodeOfErrno(errno));
    return;
  }
  fresh->folder = std::move(entry.dir);
  file.fd = fresh->file.fd();
  file.fresh = fresh.release();
  file.is_new = true;
}

namespace {

void Install(DosFile& file, bool replacing) {
  if (internal::IoBlocked()) return;
  if (!file.is_new) {
    internal::SetIoResult(kFileNotOpen);
    return;
  }
  // The name given at FileCreateNew, in the folder found then.
  std::string name = file.host_path.substr(file.host_path.rfind('/') + 1);
  if (replacing && !MayReplace(file.fresh->folder.get(), name)) {
    DropHandle(file);
    internal::SetIoResult(kAccessDenied);
    return;
  }
  bool installed = replacing ? file.fresh->file.Install() : file.fresh->file.InstallNew();
  int error = errno;
  file.fd = -1;
  file.is_new = false;
  delete file.fresh;
  file.fresh = nullptr;
  if (!installed) internal::SetIoResult(error == EEXIST ? kAccessDenied : CodeOfErrno(error));
}

}  // namespace

void FileInstall(DosFile& file) {
  Install(file, true);
}

void FileInstallNew(DosFile& file) {
  Install(file, false);
}

void FileRenameNew(std::string_view from_dos_path, std::string_view to_dos_path) {
  DosEntry from, to;
  if (!FindRenamePair(from_dos_path, to_dos_path, from, to)) return;
  if (faccessat(from.dir.get(), from.name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0 ||
      !RenameNoReplace(from.dir.get(), from.name, to.dir.get(), to.name)) {
    internal::SetIoResult(kAccessDenied);
    return;
  }
  if (!SyncFolder(to.dir.get())) internal::SetIoResult(kDiskFull);
}

FileStamp FileStampOf(const DosFile& file) {
  struct stat info {};
  if (file.fd < 0 || fstat(file.fd, &info) != 0) return {};
  return StampOf(info);
}

FileStamp FileStampAt(std::string_view dos_path) {
  DosEntry entry;
  if (FindDosEntry(dos_path, false, entry) != 0) return {};
  // A look at the node only: nothing is opened.
  BeneathFd node = OpenFileBeneath(entry.root.get(), entry.relative, O_PATH);
  struct stat info {};
  if (!node || fstat(node.get(), &info) != 0) return {};
  return StampOf(info);
}

std::vector<FileStamp> FileStampsAt(const std::vector<std::string>& dos_paths) {
  std::vector<FileStamp> stamps(dos_paths.size());
  if (dos_paths.empty()) return stamps;
  std::vector<std::string> last_names;
  for (const std::string& path : dos_paths) {
    size_t cut = path.find_last_of("\\/");
    last_names.push_back(cut == std::string::npos ? path : path.substr(cut + 1));
  }
  std::vector<bool> there = DosNamesThere(dos_paths.front(), last_names);
  for (size_t i = 0; i < dos_paths.size(); ++i) {
    if (there[i]) stamps[i] = FileStampAt(dos_paths[i]);
  }
  return stamps;
}

DosFile::~DosFile() {
  if (fd >= 0 && !is_new) close(fd);
  delete fresh;  // a new file never installed is gone with it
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
  ResetTurns();
  OpenMachineFolders();
}

}  // namespace internal
}  // namespace platform
