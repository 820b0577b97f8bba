/*
 * Gives the tool's commands their input and output. Inputs pass through OpenInput, which looks at
 * a node before opening it, and are then read through ReadSome, whose count of zero means the end
 * to the loops built on it. Outputs pass through OutputFile: the constructor picks between a new
 * file and writing in place, Write adds bytes, and Commit has to be called last or the new file is
 * discarded. StreamOutput puts the same steps in front of either a file or standard output and
 * remembers the first failure until Finish.
 */
#include "file_bytes.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/shown_name.h"

namespace tool {
namespace {

// The error number comes in as an argument, so errno has been read before ShownName or the string
// building can change it.
std::string Because(const std::string& path, int error) {
  return platform::ShownName(path) + ": " + std::strerror(error);
}

// The folder of a path, where its new file is made and renamed.
std::string FolderOf(const std::string& path) {
  // A bare name such as "out.html" has an empty parent path, which open() would refuse, so it
  // becomes ".".
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// What a killed earlier run left in an output folder goes before the first
// file this run writes there.
void TidyOnce(int folder) {
  // Keyed by device and inode, not by name, so two spellings of one folder are tidied once. The
  // insert fails for a folder already seen, and that ends the call early.
  static std::set<std::pair<dev_t, ino_t>> tidied;
  struct stat info {};
  if (fstat(folder, &info) != 0 || !tidied.insert({info.st_dev, info.st_ino}).second) return;
  platform::RemoveLeftNewFiles(folder);
}

// Bytes read past this point of a file are not kept for a second read.
constexpr size_t kKeptInCache = 8u << 20;
// The advice to drop pages is given at most once per this many bytes read, not after each 64 KiB
// piece.
constexpr size_t kDropEvery = 1u << 20;

}  // namespace

// On failure fd is left empty and error names the path. On success fd is a regular file or a FIFO,
// and a FIFO has been put back into blocking mode: otherwise a read that found it empty while a
// writer held it open would fail with EAGAIN, which ReadSome reports as a read error.
bool OpenInput(const std::string& path, platform::BeneathFd& fd, std::string& error) {
  // A look first, which opens no FIFO and no device: only a file or a pipe
  // is then opened.
  platform::BeneathFd node(open(path.c_str(), O_PATH | O_CLOEXEC));
  struct stat info {};
  if (!node || fstat(node.get(), &info) != 0) {
    error = Because(path, errno);
    return false;
  }
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    error = platform::ShownName(path) + ": not a file";
    return false;
  }
  // The very node looked at (/proc/self/fd), or the name again where /proc
  // is missing.
  std::string self = "/proc/self/fd/" + std::to_string(node.get());
  // O_NONBLOCK keeps the open itself from hanging on a FIFO that has no writer yet; O_NOCTTY keeps
  // a terminal from becoming the controlling one.
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  fd = platform::BeneathFd(open(self.c_str(), flags));
  if (!fd && errno == ENOENT) fd = platform::BeneathFd(open(path.c_str(), flags));
  struct stat opened {};
  if (!fd || fstat(fd.get(), &opened) != 0) {
    error = Because(path, errno);
    fd = platform::BeneathFd();
    return false;
  }
  // The fallback above opens by name again, so the name may lead to another node by then. Device
  // and inode must match those checked before, or the type check would say nothing about what was
  // opened.
  if (opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
    error = platform::ShownName(path) + ": replaced while it was opened";
    fd = platform::BeneathFd();
    return false;
  }
  // A pipe is read as it comes: wait for its writer after all.
  if (S_ISFIFO(opened.st_mode)) fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return true;
}

// With a limit of 100,000 the reads ask for 65,536 and then 34,464 bytes, and one more byte is
// tried only to set cut. When take stops early the result is still true and cut stays false, even
// if the file is longer.
bool ReadBounded(int fd, size_t limit, const std::function<bool(std::string_view)>& take,
                 bool& cut) {
  cut = false;
  char buffer[65536];
  size_t total = 0, dropped = 0;
  for (;;) {
    size_t got = 0;
    if (!ReadSome(fd, buffer, std::min(sizeof buffer, limit - total), got)) return false;
    if (got == 0) break;
    total += got;
    if (total > kKeptInCache && total - dropped >= kDropEvery) {
      // Starts where the last advice ended, but not below the first 8 MiB, which stay cached.
      size_t from = std::max(dropped, kKeptInCache);
      posix_fadvise(fd, static_cast<off_t>(from), static_cast<off_t>(total - from),
                    POSIX_FADV_DONTNEED);
      dropped = total;
    }
    if (!take(std::string_view(buffer, got))) return true;
    if (total == limit) {
      char beyond = 0;
      size_t more = 0;
      if (!ReadSome(fd, &beyond, 1, more)) return false;
      cut = more > 0;
      break;
    }
  }
  return true;
}

// Loops because a pipe may return fewer bytes than asked for before its end. So got is less than
// count only at the end of the input or on an error, and callers may take zero as the end.
bool ReadSome(int fd, char* buffer, size_t count, size_t& got) {
  got = 0;
  while (got < count) {
    ssize_t n = read(fd, buffer + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool ReadAllBytes(int fd, std::string& bytes, std::string& problem, size_t limit) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    size_t got = 0;
    if (!ReadSome(fd, buffer, sizeof buffer, got)) {
      problem = "read error";
      return false;
    }
    if (got == 0) return true;
    // Checked before appending, so bytes never grows past limit; a file of exactly limit bytes is
    // accepted.
    if (bytes.size() + got > limit) {
      problem = "larger than " + std::to_string(limit >> 20) + " MiB, not a file to use";
      return false;
    }
    bytes.append(buffer, got);
  }
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error, size_t limit) {
  platform::BeneathFd fd;
  if (!OpenInput(path, fd, error)) return false;
  std::string problem;
  if (ReadAllBytes(fd.get(), bytes, problem, limit)) return true;
  error = platform::ShownName(path) + ": " + problem;
  return false;
}

// A target that does not exist makes stat fail and so counts as a new file. A folder counts as in
// place, and its open for writing then fails. No constructor failure is thrown: fd_ stays
// negative, error_ is set, and Write and Commit return false.
OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat info {};
  in_place_ = stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  if (in_place_) {
    fd_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) Fail("cannot write");
    return;
  }
  // Written where no kill leaves anything visible (see platform/new_file.h).
  folder_ = platform::BeneathFd(open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_) {
    Fail("cannot write");
    return;
  }
  TidyOnce(folder_.get());
  if (!file_.Create(folder_.get(), NameOf(path_))) {
    Fail("cannot write");
    return;
  }
  fd_ = file_.fd();
}

// Only the in-place descriptor belongs to this class directly; otherwise fd_ is borrowed from
// file_ and must not be closed here.
OutputFile::~OutputFile() {
  if (in_place_ && fd_ >= 0) close(fd_);
  file_.Discard();
}

// Keeps the first error, since later ones tend to follow from it. It reads errno, so call it
// straight after the call that failed. It returns false so that callers can return its result.
bool OutputFile::Fail(const std::string& what) {
  if (error_.empty()) {
    error_ = platform::ShownName(path_) + ": " + what + " (" + std::strerror(errno) + ")";
  }
  return false;
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of zero counts as a failure too, or the loop could spin without progress.
    if (put <= 0) return Fail("cannot write");
    done += static_cast<size_t>(put);
  }
  return true;
}

// Works once: fd_ is negative afterwards, so a second call returns false. If fsync fails nothing
// is installed and the old target stays. EINVAL is let through because it means that the file does
// not support syncing.
bool OutputFile::Commit() {
  if (fd_ < 0) return false;
  if (in_place_) {
    bool closed = close(fd_) == 0;
    // Cleared even when close failed, so that the destructor does not close the same number again.
    fd_ = -1;
    return closed || Fail("cannot write");
  }
  // The bytes reach the disk before the new name shows them, and the name
  // before we say it is done.
  if (fsync(fd_) != 0 && errno != EINVAL) return Fail("cannot write");
  fd_ = -1;
  if (!file_.Install()) return Fail("cannot replace");
  return true;
}

// An empty file never reaches take, and take ending the reading early counts as success.
bool ReadInPieces(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& error) {
  platform::BeneathFd in;
  if (!OpenInput(path, in, error)) return false;
  char buffer[65536];
  size_t got = 0;
  do {
    if (!ReadSome(in.get(), buffer, sizeof buffer, got)) {
      error = platform::ShownName(path) + ": read error";
      return false;
    }
  } while (got > 0 && take(std::string_view(buffer, got)));
  return true;
}

StreamOutput::StreamOutput(const std::string& path) {
  if (!path.empty()) file_ = std::make_unique<OutputFile>(path);
}

// After one failure nothing more is written, so no later piece can follow a gap.
bool StreamOutput::Write(std::string_view bytes) {
  if (!ok_) return false;
  ok_ = file_ ? file_->Write(bytes)
              : std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  return ok_;
}

bool StreamOutput::Finish() {
  if (file_) {
    // A failed write skips Commit, so a truncated result does not replace the target.
    ok_ = ok_ && file_->Commit();
    if (!ok_) error_ = file_->error();
    return ok_;
  }
  // fwrite may only have filled the buffer, so an error such as a full disk can first show at the
  // flush.
  if (!ok_ || std::fflush(stdout) != 0) {
    error_ = "cannot write to standard output";
    ok_ = false;
  }
  return ok_;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error) {
  OutputFile out(path);
  if (out.Write(bytes) && out.Commit()) return true;
  error = out.error();
  return false;
}

}  // namespace tool
