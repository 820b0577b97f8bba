/*
 * Reads a small file into the caller's buffer in up to three attempts, and renames an unreadable
 * one so that its bytes stay on the disk. Both functions take the I/O result right after the calls
 * it judges, and look the name up by stamp to tell why a call was refused.
 */
#include "shell/own_files.h"

#include <string>

namespace {

// A flaky stick or network disk often answers the second time.
constexpr int kReadAttempts = 3;

bool Succeeded() {
  return platform::TakeIoResult() == 0;
}

}  // namespace

OwnFileRead ReadOwnFile(std::string_view dos_name, uint8_t* buffer, uint32_t capacity) {
  OwnFileRead read;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    platform::DosFile file;
    platform::FileOpen(file, dos_name);
    uint16_t code = platform::TakeIoResult();
    if (code == platform::kFileNotFound || code == platform::kPathNotFound) return read;
    if (code != 0) {
      // Refused: something else than a file, or a file that may not be read.
      if (!platform::FileStampAt(dos_name).exists) {
        read.state = OwnFileState::NotAFile;
        return read;
      }
      continue;
    }
    read.got = platform::FileRead(file, buffer, capacity);
    bool ok = Succeeded();
    uint8_t beyond = 0;
    // Only a full buffer is probed for one more byte: with a capacity of 267, a file of 267 bytes
    // is not longer, one of 268 is.
    read.longer = ok && read.got == capacity && platform::FileRead(file, &beyond, 1) == 1;
    ok = ok && Succeeded();
    read.stamp = platform::FileStampOf(file);
    platform::FileClose(file);
    platform::TakeIoResult();
    if (ok) {
      read.state = OwnFileState::Read;
      return read;
    }
  }
  // Drops the byte count and stamp that a failed attempt may have left.
  read = OwnFileRead{};
  read.state = OwnFileState::Unreadable;
  return read;
}

bool KeepUnreadAside(std::string_view dos_name) {
  size_t dot = dos_name.rfind('.');
  std::string extension(dot == std::string_view::npos ? "" : dos_name.substr(dot));
  for (int number = 0; number <= 9; ++number) {
    std::string aside =
        "UNREAD" + (number == 0 ? std::string() : std::to_string(number)) + extension;
    platform::FileRenameNew(dos_name, aside);
    if (Succeeded()) return true;
    if (!platform::FileStampAt(aside).exists) return false;  // refused for the file itself
  }
  return false;
}
