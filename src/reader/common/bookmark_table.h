// The ten bookmarks of the session: set in the viewer, opened from a menu,
// kept between runs by the shell.
#pragma once

#include <cstdint>

struct Bookmark {
  uint8_t EntryIndex = 0;  // 0 = empty slot
  int32_t TopLine = 0;
};

constexpr int BookmarkSlots = 10;

// 1-based: slot 0 is unused.
inline Bookmark Bookmarks[BookmarkSlots + 1];
