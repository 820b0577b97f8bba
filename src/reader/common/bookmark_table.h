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

// The slots this run set since the file last took them: at a save each
// of them wins over what the file holds, whatever its value (even one
// equal to the file's at the start); every other slot takes the file's.
inline bool SlotSetThisRun[BookmarkSlots + 1];

inline void SetBookmarkSlot(int slot, Bookmark mark) {
  Bookmarks[slot] = mark;
  SlotSetThisRun[slot] = true;
}
