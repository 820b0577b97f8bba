// Nothing the user saved is lost: a save that fails at any byte, a full
// disk or a file the user may not write leaves the previous ZARA10.CFG and
// ZARA10.KJL as they were; a quit signal at any moment of the session still
// writes the session's bookmarks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/nothing_lost_support.h"
#include "e2e/viewer_fixture.h"

namespace {

using reliability::ChildSetup;
using viewer_test::Issue;
namespace fs = std::filesystem;

std::string Slot(uint8_t entry, uint32_t top_line) {
  std::string slot(1, static_cast<char>(entry));
  for (int shift = 0; shift < 32; shift += 8) slot += static_cast<char>(top_line >> shift);
  return slot;
}

// On the disk before the run: slot 1 at line 5 of the first article, slot
// 10 somewhere else.
const std::string kOldBookmarks = Slot(1, 5) + std::string(40, '\0') + Slot(51, 77);
// What the session adds: slot 2 at line 21 (PgDn from the top).
const std::string kNewBookmarks = Slot(1, 5) + Slot(1, 21) + std::string(35, '\0') + Slot(51, 77);

constexpr int kAlignOffset = 264;

std::string OldSettings(bool pictures = false) {
  std::string bytes = viewer_test::ColourSettings();
  bytes[266] = pictures ? 1 : 0;
  return bytes;
}

std::string NewSettings() {
  std::string bytes = OldSettings();
  bytes[kAlignOffset] = 2;  // "Balra igazítás"
  return bytes;
}

// The session: a bookmark in the first article, then the menus left-aligned
// and the settings saved, and out through "End.".
const std::string kSession =
    "Enter PgDn Ctrl-F2 Esc\n"
    "Down Down Down Down Down Down Down Down Down Down Enter\n"  // the settings menu
    "Enter Down Enter\n"                                         // left-aligned
    "Down Down Down Enter\n"                                     // saved
    "Esc End Enter\n";

void Prepare(const Issue& issue) {
  issue.Write("ZARA10.CFG", OldSettings());
  issue.Write("ZARA10.KJL", kOldBookmarks);
  issue.Article("BEVEZET.DAT", viewer_test::NumberedLines(100));
  fs::remove(issue / "source.txt");
}

// A save's new file has no name, or for an instant one of its own ending
// in ".part"; none may be left.
void NoTemporaryFilesLeft(const std::string& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename();
    EXPECT_FALSE(name.ends_with(".part")) << name;
  }
}

void NoTemporaryFilesLeft(const Issue& issue) {
  NoTemporaryFilesLeft(issue.path());
}

TEST(NothingLost, TheSessionSavesWhatItChanged) {
  Issue issue;
  Prepare(issue);
  test::RunResult run = reliability::RunReaderWith(issue, kSession, {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(issue.Read("ZARA10.CFG"), NewSettings());
  EXPECT_EQ(issue.Read("ZARA10.KJL"), kNewBookmarks);
}

// Every file the reader writes may grow to `limit` bytes and no further:
// the write of byte limit + 1 fails, as on a disk that fills up there.
TEST(NothingLost, ASaveThatFailsAtAnyByteKeepsTheOldFile) {
  for (long long limit = 0; limit <= 267; ++limit) {
    SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
    Issue issue;
    Prepare(issue);
    ChildSetup setup;
    setup.file_size_limit = limit;
    test::RunResult run = reliability::RunReaderWith(issue, kSession, setup);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(issue.Read("ZARA10.CFG"), limit >= 267 ? NewSettings() : OldSettings());
    EXPECT_EQ(issue.Read("ZARA10.KJL"), limit >= 50 ? kNewBookmarks : kOldBookmarks);
    NoTemporaryFilesLeft(issue);
    if (HasFailure()) break;
  }
}

// A small file system of its own, mounted in a mount namespace of this
// test process only, and filled up before the reader runs.
class FullDisk {
 public:
  explicit FullDisk(const std::string& at) : at_(at) {
    if (unshare(CLONE_NEWNS) != 0) {
      why_not_ = "cannot make a mount namespace (needs root)";
      return;
    }
    // Mounts made here must not reach the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k,nr_inodes=64") != 0) {
      why_not_ = "cannot mount a small file system (needs root)";
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  const std::string& why_not() const { return why_not_; }
  bool ok() const { return mounted_; }

  // Takes up every free block.
  void Fill() const {
    int fd = open((at_ + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string block(512, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_not_;
};

TEST(NothingLost, AFullDiskKeepsTheOldFiles) {
  Issue outside;  // the script lives off the full disk
  fs::create_directories(outside / "disk");
  FullDisk disk(outside / "disk");
  if (!disk.ok()) GTEST_SKIP() << disk.why_not();
  // The issue on the small disk: the article, the two files, then nothing free.
  Prepare(outside);
  fs::create_directories(outside / "disk/DAT");
  for (const char* name : {"ZARA10.CFG", "ZARA10.KJL", "DAT/BEVEZET.DAT"}) {
    fs::copy_file(outside / name, outside / ("disk/" + std::string(name)),
                  fs::copy_options::overwrite_existing);
  }
  disk.Fill();

  outside.Write("script.txt", kSession);
  reliability::Reader reader(outside / "disk", outside / "script.txt");
  ASSERT_TRUE(reader.Wait());
  EXPECT_EQ(reader.exit_code(), 0) << reader.err();
  EXPECT_EQ(outside.Read("disk/ZARA10.CFG"), OldSettings());
  EXPECT_EQ(outside.Read("disk/ZARA10.KJL"), kOldBookmarks);
  NoTemporaryFilesLeft(outside / "disk");
}

// A file the user may not write (read-only; or, to a reader run as nobody,
// root's own) is never replaced, though its folder would allow it.
TEST(NothingLost, AReadOnlyFileIsNotReplaced) {
  Issue issue;
  Prepare(issue);
  chmod((issue / "ZARA10.CFG").c_str(), 0444);
  chmod((issue / "ZARA10.KJL").c_str(), 0444);
  ChildSetup setup;
  setup.as_nobody = true;
  // Alt-F1 shows the file was read; the session then saves both.
  test::RunResult run =
      reliability::RunReaderWith(issue, "Alt-F1 screen jump.txt Esc " + kSession, setup);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(issue.Screen("jump.txt").at(1), viewer_test::Row("Line 5"));
  EXPECT_EQ(issue.Read("ZARA10.CFG"), OldSettings());
  EXPECT_EQ(issue.Read("ZARA10.KJL"), kOldBookmarks);
  NoTemporaryFilesLeft(issue);
}

// The issue folder may come with links at the names the reader writes, or
// once wrote: the temporary files the saves used to have and the default
// printer file. None of them may carry the reader's bytes into the file
// they point to.
TEST(NothingLost, LinksLeftInTheIssueWriteNowhereElse) {
  Issue issue;
  Prepare(issue);
  test::ScratchDir elsewhere;
  for (const char* name : {"ZARA10.CF$", "ZARA10.KJ$", "LPT1.PRN"}) {
    elsewhere.Write(name, "precious");
    fs::create_symlink(elsewhere / name, issue / name);
  }
  // The session saves both files; the article is printed on the way.
  test::RunResult run = reliability::RunReaderWith(issue, "Enter 'P' Esc " + kSession, {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (const char* name : {"ZARA10.CF$", "ZARA10.KJ$", "LPT1.PRN"}) {
    EXPECT_EQ(elsewhere.Read(name), "precious") << name;
  }
  EXPECT_EQ(issue.Read("ZARA10.CFG"), NewSettings());
  EXPECT_EQ(issue.Read("ZARA10.KJL"), kNewBookmarks);
  NoTemporaryFilesLeft(issue);
}

// A quit signal while the reader waits somewhere. The script leads there,
// dumps ready.txt, then dumps into a FIFO that nobody reads: the reader
// waits in that dump at that moment, and the signal must end it there,
// as a quit ends every other wait.
struct Moment {
  const char* name;
  std::string script;  // to the moment, bookmarks set on the way
  std::vector<std::string> args;
  bool pictures;
  const char* shows;  // text on the screen dumped at that moment
};

const std::string kBookmarkFirst = "Enter PgDn Ctrl-F2 Esc ";
const std::string kToEditor = "End Up Enter Down Enter ";

std::vector<Moment> Moments() {
  return {
      {"menu", kBookmarkFirst, {}, false, "Begin"},
      {"article", "Enter PgDn Ctrl-F2 ", {}, false, "Line 21"},
      {"editor", kBookmarkFirst + kToEditor, {}, false, "Kisbet"},
      // On a monochrome adapter the editor waits in a blocking key read.
      {"editor on a monochrome adapter",
       kBookmarkFirst + kToEditor,
       {"--adapter=mono"},
       false,
       "Kisbet"},
      // The title picture first, then the first picture of group 3.
      {"picture", "Space " + kBookmarkFirst + "Down Down Down Enter Enter ", {}, true, nullptr},
  };
}

// A picture for every picture the moments show: grey, 320 x 200.
void Pictures(const Issue& issue) {
  std::string file(128, '\0');
  file[66] = 320 & 0xFF, file[67] = 320 >> 8;
  std::string row;
  for (int run = 0; run < 5; ++run) row += "\xFF\x07";  // 5 runs of 63
  row += "\xC5\x07";                                    // and 5 more
  for (int i = 0; i < 200; ++i) file += row;
  file += '\x0C' + std::string(768, '\x40');
  for (const char* name : {"K10SR2", "K10CYBER", "K10MAGUS", "K10TF", "LOG", "COMBAT1"}) {
    issue.Write(std::string("GFX/") + name + ".PCX", file);
  }
}

// SIGINT and SIGQUIT end the reader as they end any program for a shell
// (status 130 and 131), once it has done what SIGTERM and SIGHUP do.
TEST(NothingLost, AQuitSignalAtAnyMomentSavesTheBookmarks) {
  const std::pair<int, int> signals[] = {{SIGTERM, 0}, {SIGHUP, 0}, {SIGINT, 130}, {SIGQUIT, 131}};
  for (auto [signal, exit_code] : signals) {
    for (const Moment& moment : Moments()) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " in the " + moment.name);
      Issue issue;
      Prepare(issue);
      issue.Write("ZARA10.CFG", OldSettings(moment.pictures));
      if (moment.pictures) Pictures(issue);
      ASSERT_EQ(mkfifo((issue / "hold.fifo").c_str(), 0644), 0);
      issue.Write("script.txt",
                  moment.script + " screen ready.txt screen hold.fifo Space End Enter");

      reliability::Reader reader(issue.path(), issue / "script.txt", moment.args);
      ASSERT_TRUE(reliability::WaitForFile(issue / "ready.txt")) << reader.err();
      reader.Signal(signal);
      ASSERT_TRUE(reader.Wait(20000)) << "still running after the signal";
      EXPECT_EQ(reader.exit_code(), exit_code) << reader.err();
      if (moment.shows) {
        std::string screen = issue.Read("ready.txt");
        EXPECT_NE(screen.find(moment.shows), std::string::npos) << screen;
      }
      EXPECT_EQ(issue.Read("ZARA10.KJL"), kNewBookmarks);
      NoTemporaryFilesLeft(issue);
    }
  }
}

// A background job of a shell starts with SIGINT and SIGQUIT ignored: the
// reader leaves them so (a Ctrl-C meant for the foreground is not its end).
TEST(NothingLost, InterruptsIgnoredAtTheStartStayIgnored) {
  Issue issue;
  Prepare(issue);
  ASSERT_EQ(mkfifo((issue / "hold.fifo").c_str(), 0644), 0);
  issue.Write("script.txt", "screen ready.txt screen hold.fifo End Enter");
  reliability::ChildSetup background;
  background.interrupts_ignored = true;
  reliability::Reader reader(issue.path(), issue / "script.txt", {}, background);
  ASSERT_TRUE(reliability::WaitForFile(issue / "ready.txt")) << reader.err();
  reader.Signal(SIGINT);
  reader.Signal(SIGQUIT);
  EXPECT_FALSE(reader.Wait(500)) << "ended by an ignored signal: " << reader.exit_code();
}

}  // namespace
