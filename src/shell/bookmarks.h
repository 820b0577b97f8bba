// The ten bookmarks and the file ZARA10.KJL that keeps them between runs.
#pragma once

#include <cstdint>

struct Bookmark {
  uint8_t EntryIndex = 0;  // 0 = empty slot
  int32_t TopLine = 0;
};

constexpr int BookmarkSlots = 10;
constexpr const char* BookmarkFile = "ZARA10.KJL";
constexpr int BookmarkFileSize = 50;

// 1-based: slot 0 is unused.
inline Bookmark Bookmarks[BookmarkSlots + 1];

void LoadBookmarks();
void SaveBookmarks();
