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
#include "platform/new_file.h"

namespace tool {

// Inputs larger than this are refused by the commands that read a whole
// file (a PNG, a text): far larger than any picture or article they make.
constexpr size_t kMaxWholeInput = 64u << 20;

// A file the user named, opened for reading without waiting on it: a
// regular file, or a pipe (standard input, a FIFO) read as a stream; a
// device, socket or folder is refused without being opened. False with a
// message naming it (every name in a message shown safely, see
// platform/shown_name.h).
bool OpenInput(const std::string& path, platform::BeneathFd& fd, std::string& error);
// Reads up to count bytes from fd (fewer at its end); false on a read error.
bool ReadSome(int fd, char* buffer, size_t count, size_t& got);
// The file the user named, in pieces of any size handed to take until it
// returns false or the file ends: a file of any size in bounded memory.
// False with a message naming the file when it cannot be opened or read.
bool ReadInPieces(const std::string& path, const std::function<bool(std::string_view)>& take,
                  std::string& error);
// Up to limit bytes of fd, in pieces handed to take until it returns false
// or the file ends; cut tells that the file holds more than limit. What is
// read past the first 8 MiB is not kept in the page cache. False on a read
// error.
bool ReadBounded(int fd, size_t limit, const std::function<bool(std::string_view)>& take,
                 bool& cut);
// The rest of an open file, refused (with why, in words for a report)
// when it cannot be read or is larger than limit.
bool ReadAllBytes(int fd, std::string& bytes, std::string& problem, size_t limit = kMaxWholeInput);
// The whole file, refused (with a message naming it) when it cannot be
// read or is larger than limit.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   size_t limit = kMaxWholeInput);

// An output file written as a new file in the target's folder (nameless
// where the file system allows, see platform/new_file.h): Commit makes the
// bytes durable, puts the file in the target's place in one rename and makes
// that durable too, so a failed, interrupted or killed write (or a power
// cut) never leaves a half-written, empty or temporary file; what a killed
// run could leave (a name of its own, for an instant) the next run that
// writes in that folder removes. A target that exists and is not a regular
// file (a device, a FIFO) is written in place instead: replacing it would
// remove it. Without Commit nothing is replaced.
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

  std::string path_, error_;
  platform::BeneathFd folder_;
  platform::NewFile file_;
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
