// Reading the reader's own small files (settings, bookmarks) from a disk
// that may be flaky: a read that fails is tried again, and a file that
// still cannot be read is told apart from a missing one, so that a save
// never replaces bytes that nobody read.
#pragma once

#include <cstdint>
#include <string_view>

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

// Moves a file that could not be read out of the way of a save, so that
// its bytes are kept for the user: to UNREAD.<its extension> in the same
// folder (UNREAD1 to UNREAD9 when that name is taken). False, with nothing
// moved, when the file may not be written or no name is free.
bool KeepUnreadAside(std::string_view dos_name);
