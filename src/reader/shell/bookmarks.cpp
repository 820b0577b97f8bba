#include "shell/bookmarks.h"

#include "platform/dos_file.h"
#include "shell/safe_save.h"

namespace {

constexpr const char* kBookmarkTemp = "ZARA10.KJ$";

// The file is the slots byte for byte: the index, then the top line as
// four bytes little-endian.
void DecodeSlots(const uint8_t* bytes) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    const uint8_t* at = bytes + 5 * (slot - 1);
    Bookmarks[slot].EntryIndex = at[0];
    uint32_t top =
        uint32_t{at[1]} | uint32_t{at[2]} << 8 | uint32_t{at[3]} << 16 | uint32_t{at[4]} << 24;
    Bookmarks[slot].TopLine = static_cast<int32_t>(top);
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

void ClearSlots() {
  for (Bookmark& slot : Bookmarks) slot = Bookmark{};
}

}  // namespace

void LoadBookmarks() {
  platform::DosFile file;
  platform::FileOpen(file, BookmarkFile);
  if (platform::TakeIoResult() != 0) {
    ClearSlots();
    return;
  }
  uint8_t bytes[BookmarkFileSize] = {};
  int32_t size = platform::FileSize(file);
  bool ok = platform::TakeIoResult() == 0 && size >= BookmarkFileSize;
  if (ok) {
    uint32_t got = platform::FileRead(file, bytes, BookmarkFileSize);
    ok = platform::TakeIoResult() == 0 && got == BookmarkFileSize;
  }
  platform::FileClose(file);
  platform::TakeIoResult();
  if (ok) {
    DecodeSlots(bytes);
  } else {
    ClearSlots();
  }
}

void SaveBookmarks() {
  uint8_t bytes[BookmarkFileSize];
  EncodeSlots(bytes);
  SaveFileIfChanged(BookmarkFile, kBookmarkTemp, bytes, BookmarkFileSize);
}
