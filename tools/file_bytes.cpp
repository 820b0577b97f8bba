#include "file_bytes.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tool {
namespace {

std::string Because(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// The folder of a path, for the fsync that makes a rename in it durable.
std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

bool SyncFolder(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder (EINVAL); they need not.
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return ok;
}

}  // namespace

bool OpenInput(const std::string& path, platform::BeneathFd& fd, std::string& error) {
  fd = platform::BeneathFd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    error = Because(path, errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) {
    error = Because(path, errno);
    return false;
  }
  if (S_ISFIFO(info.st_mode)) {
    // A pipe is read as it comes: wait for its writer after all.
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  } else if (!S_ISREG(info.st_mode)) {
    error = path + ": not a file";
    fd = platform::BeneathFd();
    return false;
  }
  return true;
}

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
  error = path + ": " + problem;
  return false;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat info {};
  in_place_ = stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  if (in_place_) {
    fd_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) Fail("cannot write");
    return;
  }
  temp_ = path_ + ".tmp" + std::to_string(getpid());
  unlink(temp_.c_str());  // whatever was left there, a link included, goes
  fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail("cannot write");
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool OutputFile::Fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what + " (" + std::strerror(errno) + ")";
  return false;
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return Fail("cannot write");
    done += static_cast<size_t>(put);
  }
  return true;
}

bool OutputFile::Commit() {
  if (fd_ < 0) return false;
  if (in_place_) {
    bool closed = close(fd_) == 0;
    fd_ = -1;
    return closed || Fail("cannot write");
  }
  // The bytes reach the disk before the new name shows them, and the name
  // before we say it is done.
  if (fsync(fd_) != 0 && errno != EINVAL) return Fail("cannot write");
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail("cannot write");
  if (rename(temp_.c_str(), path_.c_str()) != 0) return Fail("cannot replace");
  temp_.clear();
  if (!SyncFolder(path_)) return Fail("cannot sync its folder");
  return true;
}

bool ReadInPieces(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& error) {
  platform::BeneathFd in;
  if (!OpenInput(path, in, error)) return false;
  char buffer[65536];
  size_t got = 0;
  do {
    if (!ReadSome(in.get(), buffer, sizeof buffer, got)) {
      error = path + ": read error";
      return false;
    }
  } while (got > 0 && take(std::string_view(buffer, got)));
  return true;
}

StreamOutput::StreamOutput(const std::string& path) {
  if (!path.empty()) file_ = std::make_unique<OutputFile>(path);
}

bool StreamOutput::Write(std::string_view bytes) {
  if (!ok_) return false;
  ok_ = file_ ? file_->Write(bytes)
              : std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  return ok_;
}

bool StreamOutput::Finish() {
  if (file_) {
    ok_ = ok_ && file_->Commit();
    if (!ok_) error_ = file_->error();
    return ok_;
  }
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
