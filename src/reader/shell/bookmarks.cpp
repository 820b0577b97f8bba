#include "shell/bookmarks.h"

#include "platform/dos_file.h"
#include "shell/safe_save.h"

namespace {

constexpr const char* kBookmarkTemp = "ZARA10.KJ$";

using Slots = Bookmark[BookmarkSlots + 1];

// What the file held, slot by slot, when this run last read or wrote it.
Slots on_disk;

bool SameSlot(const Bookmark& a, const Bookmark& b) {
  return a.EntryIndex == b.EntryIndex && a.TopLine == b.TopLine;
}

// The file is the slots byte for byte: the index, then the top line as
// four bytes little-endian.
void DecodeSlots(const uint8_t* bytes, Slots& slots) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    const uint8_t* at = bytes + 5 * (slot - 1);
    slots[slot].EntryIndex = at[0];
    uint32_t top =
        uint32_t{at[1]} | uint32_t{at[2]} << 8 | uint32_t{at[3]} << 16 | uint32_t{at[4]} << 24;
    slots[slot].TopLine = static_cast<int32_t>(top);
  }
}

void EncodeSlots(uint8_t* bytes) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    uint8_t* at = bytes + 5 * (slot - 1);
    uint32_t top = static_cast<uint32_t>(Bookmarks[slot].TopLine);
    at[0] = Bookmarks[slot].EntryIndex;
    for (int i = 0; i < 4; ++i) at[1 + i] = static_cast<uint8_t>(top >> (8 * i));
  }
}

void ClearSlots(Slots& slots) {
  for (Bookmark& slot : slots) slot = Bookmark{};
}

// The slots of the file as it is now; false (slots untouched) when it is
// missing, short or unreadable.
bool ReadSlots(Slots& slots) {
  platform::DosFile file;
  platform::FileOpen(file, BookmarkFile);
  if (platform::TakeIoResult() != 0) return false;
  uint8_t bytes[BookmarkFileSize] = {};
  int32_t size = platform::FileSize(file);
  bool ok = platform::TakeIoResult() == 0 && size >= BookmarkFileSize;
  if (ok) {
    uint32_t got = platform::FileRead(file, bytes, BookmarkFileSize);
    ok = platform::TakeIoResult() == 0 && got == BookmarkFileSize;
  }
  platform::FileClose(file);
  platform::TakeIoResult();
  if (ok) DecodeSlots(bytes, slots);
  return ok;
}

// Another reader of the same issue (a second window, a second browser tab)
// may have saved since this one read the file: a slot this run did not
// change takes what the file holds now, so that neither run's bookmarks
// overwrite the other's.
void MergeUnchangedSlots() {
  Slots now;
  if (!ReadSlots(now)) return;
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    if (SameSlot(Bookmarks[slot], on_disk[slot])) Bookmarks[slot] = now[slot];
  }
}

void RememberOnDisk() {
  for (int slot = 0; slot <= BookmarkSlots; ++slot) on_disk[slot] = Bookmarks[slot];
}

}  // namespace

void LoadBookmarks() {
  if (!ReadSlots(Bookmarks)) ClearSlots(Bookmarks);
  RememberOnDisk();
}

void SaveBookmarks() {
  MergeUnchangedSlots();
  uint8_t bytes[BookmarkFileSize];
  EncodeSlots(bytes);
  if (SaveFileIfChanged(BookmarkFile, kBookmarkTemp, bytes, BookmarkFileSize)) RememberOnDisk();
}
