// ZARA10.KJL from anywhere: any bytes load into the ten slots as the file
// format says (or leave them empty), and the save writes back the 50 bytes.
#include <string>

#include "fuzz_check.h"
#include "platform/dos_file.h"
#include "scratch_issue.h"
#include "shell/bookmarks.h"

namespace {

int32_t LittleEndian(const uint8_t* at) {
  return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                              uint32_t{at[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteIssueFile(BookmarkFile, data, size);
  // Whatever the slots held before must not show through.
  for (Bookmark& slot : Bookmarks) slot = Bookmark{0xEE, 0x12345678};
  LoadBookmarks();
  FUZZ_CHECK(platform::TakeIoResult() == 0);

  bool taken = size >= BookmarkFileSize;
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    const uint8_t* at = data + 5 * (slot - 1);
    FUZZ_CHECK(Bookmarks[slot].EntryIndex == (taken ? at[0] : 0));
    FUZZ_CHECK(Bookmarks[slot].TopLine == (taken ? LittleEndian(at + 1) : 0));
  }

  SaveBookmarks();
  FUZZ_CHECK(platform::TakeIoResult() == 0);
  std::string expected = taken ? std::string(reinterpret_cast<const char*>(data), BookmarkFileSize)
                               : std::string(BookmarkFileSize, '\0');
  FUZZ_CHECK(fuzz::ReadIssueFile(BookmarkFile) == expected);
  return 0;
}
