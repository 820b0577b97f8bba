// The file ZARA10.KJL that keeps the bookmarks between runs.
#pragma once

#include "common/bookmark_table.h"

constexpr const char* BookmarkFile = "ZARA10.KJL";
constexpr int BookmarkFileSize = 50;

void LoadBookmarks();
// Writes all ten slots, merged with what the file holds by then: a slot this
// run changed is saved as it is now, every other slot keeps what is on the
// disk, which another reader (or browser tab) may have written since this
// one read it. A file that could not be read is left as it is when no slot
// changed, and otherwise kept beside the new one (UNREAD.KJL).
void SaveBookmarks();

// The merge, slots 1 to 10: a slot of now that differs from loaded (what
// the file gave at the start) is taken from now, any other from on_disk.
void MergeSlots(const Bookmark* loaded, const Bookmark* now, const Bookmark* on_disk,
                Bookmark* merged);
