#include "shell/bookmarks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fake_frontend.h"
#include "support/harness.h"

namespace {

std::string Pattern(size_t length) {
  std::string bytes;
  for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(i * 3 + 1));
  return bytes;
}

class BookmarksTest : public ::testing::Test {
 protected:
  BookmarksTest() : machine_(Options()) {}
  platform::MachineOptions Options() {
    platform::MachineOptions options;
    options.issue_dir = dir_.path();
    return options;
  }
  void Dirty() {
    for (int slot = 1; slot <= BookmarkSlots; ++slot) SetBookmarkSlot(slot, Bookmark{77, -5});
  }
  test::ScratchDir dir_;
  test::FakeMachine machine_;
};

// Loading then saving shows what was taken in: 50 bytes, or ten empty slots.
TEST_F(BookmarksTest, LoadTakesTheFirstFiftyBytesOfALongEnoughFile) {
  struct Case {
    int length;  // -1: no file
    std::string saved;
  };
  const Case cases[] = {
      {-1, std::string(50, '\0')}, {0, std::string(50, '\0')}, {49, std::string(50, '\0')},
      {50, Pattern(50)},           {60, Pattern(50)},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_ / BookmarkFile);
    if (c.length >= 0) dir_.Write(BookmarkFile, Pattern(static_cast<size_t>(c.length)));
    Dirty();
    LoadBookmarks();
    SaveBookmarks();
    EXPECT_EQ(dir_.Read(BookmarkFile), c.saved) << c.length;
  }
}

TEST_F(BookmarksTest, SlotsAreIndexThenLittleEndianTopLine) {
  std::string bytes(50, '\0');
  bytes.replace(5, 5, std::string("\x33\x78\x00\x00\x00", 5));   // slot 2: entry 51, line 120
  bytes.replace(45, 5, std::string("\x01\xFF\xFF\xFF\xFF", 5));  // slot 10: line -1
  dir_.Write(BookmarkFile, bytes);
  LoadBookmarks();
  EXPECT_EQ(Bookmarks[1].EntryIndex, 0);
  EXPECT_EQ(Bookmarks[2].EntryIndex, 51);
  EXPECT_EQ(Bookmarks[2].TopLine, 120);
  EXPECT_EQ(Bookmarks[10].EntryIndex, 1);
  EXPECT_EQ(Bookmarks[10].TopLine, -1);

  SetBookmarkSlot(3, Bookmark{36, 0x01020304});
  SaveBookmarks();
  std::string saved = dir_.Read(BookmarkFile);
  ASSERT_EQ(saved.size(), 50u);
  EXPECT_EQ(saved.substr(10, 5), std::string("\x24\x04\x03\x02\x01", 5));
  EXPECT_EQ(saved.substr(5, 5), bytes.substr(5, 5));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(BookmarksTest, FailedSaveKeepsTheOldFile) {
  dir_.Write(BookmarkFile, Pattern(60));
  LoadBookmarks();
  Dirty();
  {
    test::FileSizeLimit full_disk(20);  // the new file's write fails at byte 21
    SaveBookmarks();
  }
  EXPECT_EQ(dir_.Read(BookmarkFile), Pattern(60));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// A slot this run did not change keeps what the file holds by the save,
// which another reader may have written; a slot it changed is saved as set.
TEST_F(BookmarksTest, TheSaveMergesByEachSlotWithWhatTheFileHoldsThen) {
  std::string at_start(50, '\0');
  at_start.replace(0, 5, std::string("\x01\x05\0\0\0", 5));  // slot 1
  at_start.replace(5, 5, std::string("\x02\x06\0\0\0", 5));  // slot 2
  dir_.Write(BookmarkFile, at_start);
  LoadBookmarks();
  SetBookmarkSlot(2, Bookmark{3, 7});  // this run: slot 2 set
  std::string meanwhile = at_start;
  meanwhile.replace(0, 5, std::string("\x09\x09\0\0\0", 5));   // another reader: slot 1 ...
  meanwhile.replace(5, 5, std::string("\x08\x08\0\0\0", 5));   // ... and slot 2
  meanwhile.replace(45, 5, std::string("\x04\x04\0\0\0", 5));  // ... and slot 10
  dir_.Write(BookmarkFile, meanwhile);
  SaveBookmarks();
  std::string expected = meanwhile;
  expected.replace(5, 5, std::string("\x03\x07\0\0\0", 5));
  EXPECT_EQ(dir_.Read(BookmarkFile), expected);
  EXPECT_EQ(Bookmarks[1].EntryIndex, 9) << "the session holds the merged slots";
}

// The save at every end leaves a file that already holds the slots alone
// (no new file, no wait for the disk), and replaces one that does not.
TEST_F(BookmarksTest, AnUnchangedFileIsNotWrittenAgain) {
  std::string path = dir_ / BookmarkFile;
  dir_.Write(BookmarkFile, std::string(50, '\0'));
  LoadBookmarks();
  auto before = std::filesystem::hard_link_count(path);
  std::filesystem::create_hard_link(path, dir_ / "watch");  // the same file under two names
  SaveBookmarks();
  EXPECT_EQ(std::filesystem::hard_link_count(path), before + 1) << "the file was replaced";
  Dirty();
  SaveBookmarks();
  EXPECT_EQ(std::filesystem::hard_link_count(path), before) << "a new file took the name";
  EXPECT_EQ(dir_.Read(BookmarkFile).substr(0, 5), std::string("\x4D\xFB\xFF\xFF\xFF", 5));
}

// Another reader of the issue (a second window, a second browser tab) saved
// since this one loaded: each slot this run did not change keeps what the
// file holds now; a slot it changed is its own.
TEST_F(BookmarksTest, ASaveKeepsTheSlotsAnotherReaderSavedMeanwhile) {
  auto slot = [](uint8_t entry, char line) {
    return std::string{static_cast<char>(entry), line, '\0', '\0', '\0'};
  };
  std::string empty = slot(0, 0);
  // Slots 1-4 on disk at the load: 1 and 4 set.
  dir_.Write(BookmarkFile, slot(11, 1) + empty + empty + slot(14, 4) + std::string(30, '\0'));
  LoadBookmarks();
  // The other reader: cleared 1, set 2 and 3, left 4.
  dir_.Write(BookmarkFile, empty + slot(22, 2) + slot(23, 3) + slot(14, 4) + std::string(30, '\0'));
  // This run: set 3 (over the other's), changed 4.
  SetBookmarkSlot(3, Bookmark{33, 3});
  SetBookmarkSlot(4, Bookmark{34, 4});
  SaveBookmarks();
  EXPECT_EQ(dir_.Read(BookmarkFile),
            empty + slot(22, 2) + slot(33, 3) + slot(34, 4) + std::string(30, '\0'));
  // What this run holds now is what the file holds.
  EXPECT_EQ(Bookmarks[2].EntryIndex, 22);
  EXPECT_EQ(Bookmarks[1].EntryIndex, 0);
}

}  // namespace

namespace {

// A set wins however it compares with the file: one that sets a slot back
// to the value loaded at the start is still this run's latest word, and a
// slot saved at its set is then the other readers' to change again.
TEST_F(BookmarksTest, ASlotSetSinceTheLastSaveWinsWhateverItsValue) {
  auto slot1 = [](char line) {
    return std::string{'\x01', line, '\0', '\0', '\0'} + std::string(45, '\0');
  };
  dir_.Write(BookmarkFile, slot1(2));
  LoadBookmarks();
  dir_.Write(BookmarkFile, slot1(3));  // another reader moved slot 1 to line 3
  SetBookmarkSlot(1, Bookmark{1, 2});  // this run sets it back to line 2
  SaveBookmarks();
  EXPECT_EQ(dir_.Read(BookmarkFile), slot1(2));

  dir_.Write(BookmarkFile, slot1(4));  // the other reader again, after that save
  SaveBookmarks();                     // this run's end: nothing set since
  EXPECT_EQ(dir_.Read(BookmarkFile), slot1(4));
}

}  // namespace
