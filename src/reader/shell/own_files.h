// Reading the reader's own small files (settings, bookmarks) from a disk
// that may be flaky: a read that fails is tried again, and a file that
// still cannot be read is told apart from a missing one, so that a save
// never replaces bytes that nobody read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

enum class OwnFileState : uint8_t {
  Missing,     // no file (or no folder) there
  NotAFile,    // a folder, a FIFO, a device
  Read,        // read: got bytes, the file's first ones
  Unreadable,  // a file is there, but reading it failed every time
};

struct OwnFileRead {
  OwnFileState state = OwnFileState::Missing;
  uint32_t got = 0;           // bytes read into the buffer, at most its capacity
  bool longer = false;        // the file holds more than the buffer took
  platform::FileStamp stamp;  // the version read (nothing when none was)
};

// Reads up to capacity bytes of dos_name, trying a failed read again.
OwnFileRead ReadOwnFile(std::string_view dos_name, uint8_t* buffer, uint32_t capacity);

// Files set aside in the folder, next to dos_name: FAMILY.EXT and
// FAMILY1.EXT to FAMILY9.EXT, with dos_name's extension. At most ten of a
// family are kept; making an eleventh removes the oldest.
constexpr int kAsideNames = 10;
// What a run keeps aside to be taken in by the next run: its own changes,
// when the file itself could not be had.
constexpr const char* kKeptFamily = "KEPT";
std::string AsideName(std::string_view family, std::string_view dos_name, int number);
// The family's files that are there, the one set aside first first.
std::vector<std::string> AsideFiles(std::string_view family, std::string_view dos_name);

// Moves a file that could not be read out of the way of a save, so that
// its bytes are kept for the user: to UNREAD.<its extension> in the same
// folder (UNREAD1 to UNREAD9 when that name is taken; with all ten taken,
// the oldest of them goes), and says so on standard error. The name it now
// has, or "" with nothing moved when the file may not be written.
std::string KeepUnreadAside(std::string_view dos_name);

// Writes bytes that could not be saved as dos_name into a new KEPT file
// next to it (see above), durably, never over another program's. The one
// named replacing (this run's earlier one) is removed once the new one is
// there, and is never the oldest removed to make room. The new name, or
// "" when nothing could be written. Silent: the caller says why.
std::string KeepBytesAside(std::string_view dos_name, const uint8_t* bytes, uint32_t count,
                           std::string_view replacing);