// Reading and writing files for the tool's commands: inputs in bounded
// pieces, never waited on; outputs made durable before they replace
// anything.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/beneath.h"

namespace tool {

// Inputs larger than this are refused by the commands that read a whole
// file (a PNG, a text): far larger than any picture or article they make.
constexpr size_t kMaxWholeInput = 64u << 20;

// A file the user named, opened for reading without waiting on it: a
// regular file, or a pipe (standard input, a FIFO) read as a stream; a
// device, socket or folder is refused. False with a message naming it.
bool OpenInput(const std::string& path, platform::BeneathFd& fd, std::string& error);
// Reads up to count bytes from fd (fewer at its end); false on a read error.
bool ReadSome(int fd, char* buffer, size_t count, size_t& got);
// The file the user named, in pieces of any size handed to take until it
// returns false or the file ends: a file of any size in bounded memory.
// False with a message naming the file when it cannot be opened or read.
bool ReadInPieces(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& error);
// The rest of an open file, refused (with why, in words for a report)
// when it cannot be read or is larger than limit.
bool ReadAllBytes(int fd, std::string& bytes, std::string& problem, size_t limit = kMaxWholeInput);
// The whole file, refused (with a message naming it) when it cannot be
// read or is larger than limit.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   size_t limit = kMaxWholeInput);

// An output file written through a temporary file beside it: Commit makes
// the bytes durable, renames the temporary file over the target and makes
// that durable too, so a failed or interrupted write (or a power cut)
// never leaves a half-written or empty file. A target that exists and is
// not a regular file (a device, a FIFO) is written in place instead:
// replacing it would remove it. Without Commit nothing is replaced.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool Write(std::string_view bytes);
  bool Commit();
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& what);

  std::string path_, temp_, error_;
  int fd_ = -1;
  bool in_place_ = false;
};

// Text that goes out as it is made, so an input of any size takes bounded
// memory: to a file through an OutputFile, or (with an empty path) to
// standard output. Finish commits the file or flushes standard output.
class StreamOutput {
 public:
  explicit StreamOutput(const std::string& path);
  bool Write(std::string_view bytes);
  bool Finish();
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<OutputFile> file_;
  bool ok_ = true;
  std::string error_;
};

// An OutputFile of these bytes.
bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tool
