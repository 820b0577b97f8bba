#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "machine_internal.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/dos_text_file.h"

namespace platform {
namespace {

constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kMaxLine = 255;
// What the longest article the viewer can show takes (32,767 lines of 255
// bytes), rounded up: bytes read beyond it are the tails of overlong lines
// or lines it never keeps, so they leave the page cache behind the read.
constexpr uint32_t kShownBytes = 8u << 20;
constexpr uint32_t kDropEvery = 1u << 20;

// Bytes that will not be read again need not crowd out what will.
void DropBehind(DosTextFile& file) {
#ifdef POSIX_FADV_DONTNEED
  if (file.taken < kShownBytes || file.taken - file.dropped_from < kDropEvery) return;
  uint32_t from = file.dropped_from < kShownBytes ? kShownBytes : file.dropped_from;
  posix_fadvise(file.fd, from, file.taken - from, POSIX_FADV_DONTNEED);
  file.dropped_from = file.taken;
#else
  (void)file;
#endif
}

// The next piece of the file into the buffer; false at its end, which
// kMaxTextBytes read count as too.
bool Refill(DosTextFile& file) {
  // A quit (a signal, the window closed) is taken between two pieces,
  // whatever the file: its load never keeps the quit waiting.
  internal::ListenWhileBusy();
  uint32_t room = kMaxTextBytes - file.taken;
  if (room == 0) return false;
  ssize_t got;
  while ((got = read(file.fd, file.buffer, std::min<uint32_t>(room, sizeof file.buffer))) < 0 &&
         errno == EINTR) {
    internal::CheckQuit();  // a slow disk must not keep a quit waiting
  }
  if (got < 0) internal::SetIoResult(kDiskReadError);
  if (got <= 0) return false;
  file.length = static_cast<uint32_t>(got);
  file.position = 0;
  file.taken += file.length;
  DropBehind(file);
  return true;
}

// The next byte of the file without taking it; false at the end (the
// physical end, Ctrl-Z, kMaxTextBytes read, or a read error).
bool Peek(DosTextFile& file, uint8_t& byte) {
  if (file.at_end) return false;
  if (file.position == file.length && !Refill(file)) {
    file.at_end = true;
    return false;
  }
  byte = file.buffer[file.position];
  if (byte == kCtrlZ) {
    file.at_end = true;  // nothing behind it is ever read
    return false;
  }
  return true;
}

bool CheckOpen(const DosTextFile& file) {
  if (file.open) return true;
  internal::SetIoResult(kFileNotOpen);
  return false;
}

}  // namespace

void TextOpen(DosTextFile& file, std::string_view dos_path) {
  if (internal::IoBlocked()) return;
  if (file.open) TextClose(file);
  file.open = false;
  file.at_end = true;
  file.length = file.position = 0;
  file.taken = file.dropped_from = 0;
  internal::PrepareToRead(dos_path);
  DosEntry entry;
  uint16_t error = FindDosEntry(dos_path, false, entry);
  if (error != 0) {
    internal::SetIoResult(error);
    return;
  }
  BeneathFd fd = OpenDosEntry(entry, O_RDONLY);
  if (!fd) {
    internal::SetIoResult(DosCodeOf(fd.failure()));
    return;
  }
  file.fd = fd.release();
  file.open = true;
  file.at_end = false;
}

void TextReadLine(DosTextFile& file, uint8_t* line, uint8_t& length) {
  length = 0;
  if (internal::IoBlocked() || !CheckOpen(file)) return;
  uint8_t byte = 0;
  while (Peek(file, byte)) {
    // Take the whole run of ordinary bytes in the buffer at once: long
    // articles are read line by line, and byte-wise peeking dominated.
    const uint8_t* start = file.buffer + file.position;
    const uint8_t* end = file.buffer + file.length;
    const void* cr = std::memchr(start, '\r', static_cast<size_t>(end - start));
    const uint8_t* stop = cr ? static_cast<const uint8_t*>(cr) : end;
    const void* ctrl_z = std::memchr(start, kCtrlZ, static_cast<size_t>(stop - start));
    if (ctrl_z) stop = static_cast<const uint8_t*>(ctrl_z);
    // A longer line is cut; its rest is read and dropped.
    uint32_t run = static_cast<uint32_t>(stop - start);
    uint32_t take = std::min<uint32_t>(run, kMaxLine - length);
    std::memcpy(line + length, start, take);
    length = static_cast<uint8_t>(length + take);
    file.position += run;
    if (stop != end && *stop == '\r') {
      ++file.position;
      if (Peek(file, byte) && byte == '\n') ++file.position;
      return;
    }
    // At the buffer's end the next Peek refills; at a Ctrl-Z it ends the file.
  }
}

bool TextEof(DosTextFile& file) {
  if (internal::IoBlocked() || !CheckOpen(file)) return true;
  uint8_t byte = 0;
  return !Peek(file, byte);
}

DosTextFile::~DosTextFile() {
  if (open) close(fd);
}

void TextClose(DosTextFile& file) {
  // As with untyped files, the handle goes back even after a failure.
  if (!file.open) {
    if (!internal::IoBlocked()) internal::SetIoResult(kFileNotOpen);
    return;
  }
  close(file.fd);
  file.fd = -1;
  file.open = false;
  file.at_end = true;
}

}  // namespace platform
