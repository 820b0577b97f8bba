// The file ZARA10.KJL that keeps the bookmarks between runs.
#pragma once

#include "common/bookmark_table.h"

constexpr const char* BookmarkFile = "ZARA10.KJL";
constexpr int BookmarkFileSize = 50;

// Reads the file, then takes in what earlier runs kept aside (KEPT.KJL to
// KEPT9.KJL) and saves the file with it.
void LoadBookmarks();
// Writes all ten slots, merged with what the file holds by then: a slot this
// run set since the last save is saved as it is now, every other slot keeps
// what is on the disk, which another reader (or browser tab) may have
// written since. The folder's lock is held throughout; when another reader
// holding it has been stopped, or a quit came while waiting for it, what
// this run set is kept aside (KEPT.KJL) instead, and said. A file that could
// not be read is left as it is when no slot was set, and otherwise kept
// beside the new one (UNREAD.KJL). True when the file holds every slot set.
bool SaveBookmarks();

// The merge, slots 1 to 10: a slot set (this run) is taken from now, any
// other from on_disk.
void MergeSlots(const bool* set, const Bookmark* now, const Bookmark* on_disk, Bookmark* merged);
