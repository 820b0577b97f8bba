#include "shell/bookmarks.h"

#include <cstring>

#include "platform/dos_file.h"
#include "shell/own_files.h"
#include "shell/safe_save.h"

namespace {

// A save that keeps meeting another reader's new file merges again, this
// many times, and then saves regardless.
constexpr int kSaveRounds = 3;

// The slots as the file gave them at the start: a slot that differs from
// these now is one this run changed.
Bookmark LoadedSlots[BookmarkSlots + 1];

// The file is the slots byte for byte: the index, then the top line as
// four bytes little-endian.
void DecodeSlots(const uint8_t* bytes, Bookmark* slots) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    const uint8_t* at = bytes + 5 * (slot - 1);
    slots[slot].EntryIndex = at[0];
    uint32_t top =
        uint32_t{at[1]} | uint32_t{at[2]} << 8 | uint32_t{at[3]} << 16 | uint32_t{at[4]} << 24;
    slots[slot].TopLine = static_cast<int32_t>(top);
  }
}

void EncodeSlots(const Bookmark* slots, uint8_t* bytes) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    uint8_t* at = bytes + 5 * (slot - 1);
    uint32_t top = static_cast<uint32_t>(slots[slot].TopLine);
    at[0] = slots[slot].EntryIndex;
    for (int i = 0; i < 4; ++i) at[1 + i] = static_cast<uint8_t>(top >> (8 * i));
  }
}

bool SameSlot(const Bookmark& a, const Bookmark& b) {
  return a.EntryIndex == b.EntryIndex && a.TopLine == b.TopLine;
}

void CopySlots(const Bookmark* from, Bookmark* to) {
  for (int slot = 0; slot <= BookmarkSlots; ++slot) to[slot] = from[slot];
}

// What a read of the file gives: its first 50 bytes, or ten empty slots.
void SlotsOf(const OwnFileRead& read, const uint8_t* bytes, Bookmark* slots) {
  if (read.state == OwnFileState::Read && read.got == BookmarkFileSize) {
    DecodeSlots(bytes, slots);
  } else {
    for (int slot = 0; slot <= BookmarkSlots; ++slot) slots[slot] = Bookmark{};
  }
}

bool AnySlotChanged() {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    if (!SameSlot(Bookmarks[slot], LoadedSlots[slot])) return true;
  }
  return false;
}

}  // namespace

void MergeSlots(const Bookmark* loaded, const Bookmark* now, const Bookmark* on_disk,
                Bookmark* merged) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    merged[slot] = SameSlot(now[slot], loaded[slot]) ? on_disk[slot] : now[slot];
  }
  merged[0] = Bookmark{};
}

void LoadBookmarks() {
  uint8_t bytes[BookmarkFileSize] = {};
  OwnFileRead read = ReadOwnFile(BookmarkFile, bytes, BookmarkFileSize);
  SlotsOf(read, bytes, Bookmarks);
  CopySlots(Bookmarks, LoadedSlots);
}

void SaveBookmarks() {
  bool changed = AnySlotChanged();
  platform::FileTakeTurn(BookmarkFile);
  for (int round = 0; round < kSaveRounds; ++round) {
    uint8_t held[BookmarkFileSize] = {};
    OwnFileRead disk = ReadOwnFile(BookmarkFile, held, BookmarkFileSize);
    Bookmark merged[BookmarkSlots + 1];
    if (disk.state == OwnFileState::Read) {
      Bookmark on_disk[BookmarkSlots + 1];
      SlotsOf(disk, held, on_disk);
      MergeSlots(LoadedSlots, Bookmarks, on_disk, merged);
    } else {
      CopySlots(Bookmarks, merged);  // no slots of anybody else to keep
    }
    if (disk.state == OwnFileState::Unreadable) {
      // Bytes that nobody could read are replaced only for a change, and
      // even then kept, beside the new file.
      if (!changed || !KeepUnreadAside(BookmarkFile)) break;
      disk = OwnFileRead{};
    }
    uint8_t bytes[BookmarkFileSize];
    EncodeSlots(merged, bytes);
    bool holds_them = disk.state == OwnFileState::Read && disk.got == BookmarkFileSize &&
                      !disk.longer && std::memcmp(held, bytes, BookmarkFileSize) == 0;
    SaveResult result = SaveResult::Saved;
    if (!holds_them) {
      // A file nobody else touches is left alone when it holds them already
      // (no new file, no wait for the disk).
      result = round + 1 < kSaveRounds
                   ? SaveFileReplacingUnchanged(BookmarkFile, bytes, BookmarkFileSize, disk.stamp)
               : SaveFileReplacing(BookmarkFile, bytes, BookmarkFileSize) ? SaveResult::Saved
                                                                          : SaveResult::Failed;
    }
    if (result == SaveResult::Changed) continue;  // another reader saved meanwhile: merge again
    if (result == SaveResult::Saved) {
      // The session now holds what the file holds.
      CopySlots(merged, Bookmarks);
      CopySlots(merged, LoadedSlots);
    }
    break;
  }
  platform::FileEndTurn();
}
