#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_text_file.h"
#include "platform/fake_frontend.h"
#include "support/harness.h"

namespace {

using namespace platform;

// issue_ must stay declared before machine_, which is built from its path; it then also outlives
// the machine.
class DosFileTest : public ::testing::Test {
 protected:
  DosFileTest() : machine_(Options(issue_)) {}
  static MachineOptions Options(const test::ScratchDir& issue) {
    MachineOptions options;
    options.issue_dir = issue.path();
    return options;
  }
  test::ScratchDir issue_;
  test::FakeMachine machine_;
};

// A file left open is given back when it goes out of scope; the skip to
// the last bytes lands where a format keeps them.
TEST_F(DosFileTest, AFileLeftOpenIsClosedAndSkipsToItsLastBytes) {
  issue_.Write("DAT/A.DAT", "0123456789");
  issue_.Write("DAT/T.DAT", "line\r\n");
  // Copied out of the block, because the file objects are gone when the descriptors are checked.
  int fd = -1, text_fd = -1;
  {
    DosFile file;
    FileOpen(file, "DAT\\A.DAT");
    ASSERT_EQ(TakeIoResult(), 0);
    fd = file.fd;
    // Ten bytes less three puts the position at 7. The zeroed buffer ends the string after the
    // bytes read.
    FileSkipToLast(file, 3);
    char buffer[16] = {};
    EXPECT_EQ(FileRead(file, buffer, 16), 3u);
    EXPECT_STREQ(buffer, "789");
    // The position is already 10, and the last 100 bytes would begin before the file does, so it
    // stays at the end.
    FileSkipToLast(file, 100);  // never backwards
    EXPECT_EQ(FileRead(file, buffer, 16), 0u);
    EXPECT_EQ(TakeIoResult(), 0);
    DosTextFile text;
    TextOpen(text, "DAT\\T.DAT");
    ASSERT_EQ(TakeIoResult(), 0);
    text_fd = text.fd;
  }
  // F_GETFD fails on a closed descriptor. Nothing may open a file between the block and these
  // lines, or the number could be in use again.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(fcntl(text_fd, F_GETFD), -1);
}

TEST_F(DosFileTest, ReadsPastTheEndAreShortNotErrors) {
  issue_.Write("DAT/A.DAT", "abcde");
  DosFile file;
  FileOpen(file, "dat\\a.dat");
  ASSERT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(FileSize(file), 5);
  char buffer[16] = {};
  EXPECT_EQ(FileRead(file, buffer, 3), 3u);
  EXPECT_FALSE(FileEof(file));
  EXPECT_EQ(FileRead(file, buffer, 16), 2u);
  // The end is known as soon as the last byte is read, with no empty read needed first.
  EXPECT_TRUE(FileEof(file));
  EXPECT_EQ(FileRead(file, buffer, 16), 0u);
  EXPECT_EQ(TakeIoResult(), 0);
  FileClose(file);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(DosFileTest, AFailureBlocksLaterOperationsUntilTaken) {
  issue_.Write("ZARA10.CFG", "settings");
  DosFile missing, present;
  FileOpen(missing, "ZARA10.KJL");
  FileOpen(present, "ZARA10.CFG");  // skipped: the failure is not taken yet
  // -1 marks a file that is not open, so the skipped call left the object ready for the open
  // below.
  EXPECT_EQ(present.fd, -1);
  EXPECT_EQ(TakeIoResult(), kFileNotFound);
  EXPECT_EQ(TakeIoResult(), 0);  // taking clears it
  FileOpen(present, "ZARA10.CFG");
  EXPECT_EQ(TakeIoResult(), 0);
  FileClose(present);
}

TEST_F(DosFileTest, CreateWritesAndEmptiesAnExistingFile) {
  issue_.Write("zara10.kjl", "old contents");
  DosFile file;
  FileCreate(file, "ZARA10.KJL");
  EXPECT_EQ(FileWrite(file, "new", 3), 3u);
  FileClose(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(issue_.Read("zara10.kjl"), "new");
  // The existing lower-case file was reused; no second one was made under the name as typed.
  EXPECT_FALSE(issue_.Exists("ZARA10.KJL"));
}

TEST_F(DosFileTest, ErrorsOfMisuse) {
  issue_.Write("DAT/A.DAT", "abc");
  DosFile file;
  FileOpen(file, "DAT");  // a directory
  EXPECT_EQ(TakeIoResult(), kAccessDenied);
  FileOpen(file, "DAT\\A.DAT");
  FileWrite(file, "x", 1);  // opened for reading
  EXPECT_EQ(TakeIoResult(), kAccessDenied);
  FileClose(file);
  FileClose(file);
  // The first close leaves nothing pending, so this code comes from the second.
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
  char byte;
  FileRead(file, &byte, 1);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
}

TEST_F(DosFileTest, RenameReplacesAndEraseRemoves) {
  issue_.Write("ZARA10.CFG", "old");
  issue_.Write("ZARA10.TMP", "new");
  // The new name differs in case from the file it replaces, yet the old entry must be the one that
  // changes.
  FileRename("ZARA10.TMP", "zara10.cfg");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(issue_.Read("ZARA10.CFG"), "new");
  EXPECT_FALSE(issue_.Exists("ZARA10.TMP"));
  FileErase("ZARA10.CFG");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_FALSE(issue_.Exists("ZARA10.CFG"));
  FileErase("ZARA10.CFG");
  EXPECT_EQ(TakeIoResult(), kFileNotFound);
}

// A new file is seen by nobody until it is installed: the folder holds only
// the old file meanwhile, and a new file closed without being installed
// leaves nothing.
TEST_F(DosFileTest, ANewFileIsSeenOnlyOnceInstalled) {
  issue_.Write("ZARA10.KJL", "old");
  // Lists the real folder, so a temporary file would show up even under a dot name.
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(issue_.path())) {
      found.push_back(entry.path().filename());
    }
    return found;
  };
  {
    DosFile dropped;
    FileCreateNew(dropped, "ZARA10.KJL");
    EXPECT_EQ(FileWrite(dropped, "lost", 4), 4u);
    EXPECT_EQ(TakeIoResult(), 0);
    // The four bytes are written by now, yet no second name appears.
    EXPECT_EQ(names(), std::vector<std::string>{"ZARA10.KJL"});
  }
  EXPECT_EQ(names(), std::vector<std::string>{"ZARA10.KJL"});
  EXPECT_EQ(issue_.Read("ZARA10.KJL"), "old");
  DosFile file;
  FileCreateNew(file, "zara10.kjl");  // the existing name, whatever its case
  FileWrite(file, "new", 3);
  // Commit comes before install. Had the write or either step failed, the take below would return
  // its code.
  FileCommit(file);
  FileInstall(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"ZARA10.KJL"});
  EXPECT_EQ(issue_.Read("ZARA10.KJL"), "new");
}

// As DOS renames: never over a file that is there.
TEST_F(DosFileTest, RenameNewNeverReplaces) {
  issue_.Write("ZARA10.KJL", "bookmarks");
  issue_.Write("UNREAD.KJL", "earlier");
  FileRenameNew("ZARA10.KJL", "UNREAD.KJL");
  // The refused rename must leave the earlier file as it was, and the bookmarks under their old
  // name for the next try.
  EXPECT_EQ(TakeIoResult(), kAccessDenied);
  EXPECT_EQ(issue_.Read("UNREAD.KJL"), "earlier");
  FileRenameNew("ZARA10.KJL", "UNREAD1.KJL");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(issue_.Read("UNREAD1.KJL"), "bookmarks");
  EXPECT_FALSE(issue_.Exists("ZARA10.KJL"));
}

// A stamp changes with every write or replacement, and only then.
TEST_F(DosFileTest, AStampTellsAnotherVersion) {
  issue_.Write("ZARA10.KJL", "one");
  FileStamp first = FileStampAt("ZARA10.KJL");
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(FileStampAt("ZARA10.KJL"), first);
  DosFile file;
  FileOpen(file, "ZARA10.KJL");
  // A stamp taken through the open file equals the one taken by name, and opening the file does
  // not alter it.
  EXPECT_EQ(FileStampOf(file), first);
  FileClose(file);
  // The new text is as long as the old, so a stamp made from the size alone would not notice.
  issue_.Write("ZARA10.KJL", "two");
  EXPECT_NE(FileStampAt("ZARA10.KJL"), first);
  EXPECT_FALSE(FileStampAt("ZARA10.CFG").exists);
  EXPECT_FALSE(FileStampAt("DAT").exists);
  // Asking for the stamp of a missing file is no failure and leaves no code behind.
  EXPECT_EQ(TakeIoResult(), 0);
}

// Many names looked up in one go give what each alone gives: in any case,
// whatever the names' order in the folder, a folder as no file.
TEST_F(DosFileTest, StampsOfManyNamesAreTheStampsOfEach) {
  issue_.Write("kept.kjl", "a");
  issue_.Write("KEPT2.KJL", "b");
  issue_.Write("ZARA10.KJL", "c");
  const std::vector<std::string> names = {"ZARA10.KJL", "KEPT.KJL", "KEPT1.KJL", "kept2.kjl",
                                          "DAT"};
  std::vector<FileStamp> stamps = FileStampsAt(names);
  ASSERT_EQ(stamps.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(stamps[i], FileStampAt(names[i])) << names[i];
  EXPECT_TRUE(stamps[0].exists && stamps[1].exists && stamps[3].exists);
  EXPECT_FALSE(stamps[2].exists || stamps[4].exists);
  EXPECT_TRUE(FileStampsAt({}).empty());
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(DosFileTest, AFullDiskIsAWriteError) {
  DosFile file;
  file.fd = -1;
  // /dev/full answers every write with ENOSPC.
  file.fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(file.fd, 0);
  // Set by hand because the descriptor did not come from FileCreate; a file not marked for writing
  // would be refused before the disk is tried.
  file.writing = true;
  EXPECT_EQ(FileWrite(file, "abc", 3), 0u);
  EXPECT_EQ(TakeIoResult(), kDiskFull);
  FileClose(file);
}

}  // namespace
