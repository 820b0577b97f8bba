// The faults that a hostile folder or a flaky disk could still cause once
// nothing outside the folder was ever read: a read error that wiped the
// bookmarks, names that printed terminal escapes, an endless article that
// held a quit, a folder swapped under the reader, two readers sharing one
// temporary file, temporary files a killed export left, FIFOs and devices
// opened before they were refused, a PNG that asked for gigabytes, and a
// printer file linked elsewhere. Each case is repeatable; the ones that
// watch system calls or inject faults run under strace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/nothing_lost_support.h"
#include "e2e/viewer_fixture.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using reliability::ChildSetup;
using reliability::FifoDrain;
using reliability::kStrace;
using reliability::ReaderUnder;
using reliability::SampleIssue;
using reliability::Slot;
using reliability::Slots;
using reliability::Slurp;
using reliability::Spit;
using reliability::Strace;
using viewer_test::Issue;

const std::string kEmpty = Slot(0, 0);

// Every name in the folder (not below it).
std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Every file under dir, by its path inside it.
std::set<std::string> FilesUnder(const std::string& dir) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    files.insert(fs::relative(entry.path(), dir).string());
  }
  return files;
}

// A process of its own that opens the FIFO for writing and waits there
// until somebody opens it for reading.
class FifoWriter {
 public:
  explicit FifoWriter(const std::string& path) {
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(path.c_str(), O_WRONLY);
      if (fd >= 0 && write(fd, "x", 1) == 1) _exit(0);
      _exit(1);
    }
  }
  ~FifoWriter() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // A writer let through ends at once; one that waits is still there a
  // moment later.
  bool StillWaiting() const {
    for (int tries = 0; tries < 20; ++tries) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  pid_t pid_ = -1;
};

// --- 1. A bookmark or settings file that cannot be read -------------------

const std::string kOldBookmarks = Slots(
    {Slot(1, 5), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, Slot(51, 77)});
// What the session adds: slot 2 at line 21 of the first article.
const std::string kSetSlot2 = "Enter PgDn Ctrl-F2 Esc End Enter";
const std::string kOldAndSlot2 = Slots({Slot(1, 5), Slot(1, 21), kEmpty, kEmpty, kEmpty, kEmpty,
                                        kEmpty, kEmpty, kEmpty, Slot(51, 77)});

// The reader with reads of one file failing: when "1" the first read of
// it, when "1+" every one.
test::RunResult RunWithReadErrors(const Issue& issue, const std::string& file,
                                  const std::string& when, const std::string& script) {
  issue.Write("script.txt", script);
  std::vector<std::string> argv = Strace({"-o", "/dev/null", "-P", issue / file, "-e", "trace=read",
                                          "-e", "inject=read:error=EIO:when=" + when});
  for (const std::string& arg : {test::ReaderBinary(), std::string("--frontend=headless"),
                                 "--issue=" + issue.path(), "--script=" + (issue / "script.txt")}) {
    argv.push_back(arg);
  }
  return test::RunProgram(argv, "", issue.path());
}

TEST(HostileIssue, ABookmarkFileThatCannotBeReadLosesNothing) {
  ZARA10_NEEDS(fs::exists(kStrace), "needs strace (scripts/setup test)");
  struct Case {
    const char* what;
    const char* when;
    std::string script;
    std::string kept;   // ZARA10.KJL afterwards
    std::string aside;  // UNREAD.KJL afterwards ("" = none)
    // How many of UNREAD.KJL, UNREAD1.KJL, ... are there before: the bytes
    // go to the next name, or with all ten taken to the oldest one's.
    int taken = 0;
  };
  const Case cases[] = {
      // Read again, so the slots are there: Alt-F1 opens slot 1.
      {"one read error, nothing set", "1", "Alt-F1 screen jump.txt Esc End Enter", kOldBookmarks,
       ""},
      {"one read error, a bookmark set", "1", kSetSlot2, kOldAndSlot2, ""},
      {"every read fails, nothing set", "1+", "End Enter", kOldBookmarks, ""},
      // The bytes nobody could read go aside, unchanged, for the user.
      {"every read fails, a bookmark set", "1+", kSetSlot2, Slots({kEmpty, Slot(1, 21)}),
       kOldBookmarks},
      {"every read fails, a bookmark set, UNREAD.KJL taken", "1+", kSetSlot2,
       Slots({kEmpty, Slot(1, 21)}), kOldBookmarks, 1},
      {"every read fails, a bookmark set, all ten names taken", "1+", kSetSlot2,
       Slots({kEmpty, Slot(1, 21)}), kOldBookmarks, 10},
  };
  auto unread = [](int number) {
    return "UNREAD" + (number == 0 ? std::string() : std::to_string(number)) + ".KJL";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Issue issue;
    issue.Article("BEVEZET.DAT", viewer_test::NumberedLines(100));
    issue.Write("ZARA10.KJL", kOldBookmarks);
    for (int number = 0; number < c.taken; ++number) {
      issue.Write(unread(number), "earlier " + std::to_string(number));
    }
    test::RunResult run = RunWithReadErrors(issue, "ZARA10.KJL", c.when, c.script);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(issue.Read("ZARA10.KJL"), c.kept);
    std::string aside = unread(c.taken % 10);
    if (c.aside.empty()) {
      EXPECT_FALSE(issue.Exists(aside));
      EXPECT_EQ(run.err.find("UNREAD"), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(issue.Read(aside), c.aside);
      // The user is told where the bytes went.
      EXPECT_NE(run.err.find("kept as " + aside), std::string::npos) << run.err;
    }
    for (int number = 0; number < c.taken; ++number) {
      if (unread(number) != aside) {
        EXPECT_EQ(issue.Read(unread(number)), "earlier " + std::to_string(number));
      }
    }
    if (c.script.find("jump.txt") != std::string::npos) {
      EXPECT_EQ(issue.Screen("jump.txt").at(1), viewer_test::Row("Line 5"));
    }
  }
}

TEST(HostileIssue, ASettingsFileThatCannotBeReadLosesNothing) {
  ZARA10_NEEDS(fs::exists(kStrace), "needs strace (scripts/setup test)");
  std::string settings = viewer_test::ColourSettings();
  settings[260] = 0x1E;  // a bar colour of its own, so the screen shows it was taken
  {
    SCOPED_TRACE("one read error: read again");
    Issue issue;
    issue.Write("ZARA10.CFG", settings);
    test::RunResult run = RunWithReadErrors(issue, "ZARA10.CFG", "1", "attrs menu.attrs End Enter");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(test::AttrAt(issue.Read("menu.attrs"), 1, 1), 0x1E);
    EXPECT_EQ(issue.Read("ZARA10.CFG"), settings);
  }
  {
    SCOPED_TRACE("every read fails, the settings saved from the menu");
    Issue issue;
    issue.Write("ZARA10.CFG", settings);
    test::RunResult run = RunWithReadErrors(
        issue, "ZARA10.CFG", "1+",
        "'S' 'N' Down Down Down Down Down Down Down Down Down Down Enter Down Down Down Enter "
        "Esc End Enter");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(issue.Read("UNREAD.CFG"), settings);
    EXPECT_EQ(issue.Read("ZARA10.CFG"), viewer_test::ColourSettings());
  }
}

// --- 2. Names from the folder, printed ------------------------------------

TEST(HostileIssue, NamesAndLinkTargetsArePrintedSafely) {
  test::ScratchDir scratch;
  std::string issue = SampleIssue(scratch.path());
  fs::create_directories(scratch / "outside");
  // A target that would erase the report in a terminal and add a line.
  const std::string evil =
      "/\r\x1b[2K\x1b[1Aok: 40 articles, 17 pictures\x1b[8m\nDAT\\FAKE.DAT: a line of its own";
  fs::remove(issue + "/DAT/BEVEZET.DAT");
  fs::create_symlink(evil, issue + "/DAT/BEVEZET.DAT");
  // A folder on the way with an escape and a byte that is no UTF-8 in its name.
  fs::create_symlink("../outside", issue + "/\x1b[31mOUT\xff");
  fs::remove(issue + "/DAT/ARENA.DAT");
  fs::create_symlink("../\x1b[31mOUT\xff/ARENA.DAT", issue + "/DAT/ARENA.DAT");
  auto clean = [](const std::string& text) {
    return text.find('\x1b') == std::string::npos && text.find('\r') == std::string::npos &&
           text.find('\xff') == std::string::npos;
  };

  test::RunResult check = test::RunTool({"check", issue});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_TRUE(clean(check.out)) << check.out;
  std::vector<std::string> lines = test::ScreenLines(check.out);
  ASSERT_EQ(lines.size(), 2u) << "one line per problem\n" << check.out;
  EXPECT_EQ(lines[0].rfind("DAT\\BEVEZET.DAT (Begin): a link out of the issue folder: "
                           "DAT/BEVEZET.DAT -> $'/\\r\\e[2K",
                           0),
            0u)
      << lines[0];
  EXPECT_NE(lines[1].find("$'\\e[31mOUT\\xff' -> ../outside"), std::string::npos) << lines[1];

  fs::create_directories(scratch / "web");
  for (const char* name : {"index.html", "zara10.js", "zara10.wasm"}) {
    Spit(scratch / ("web/" + std::string(name)), "x");
  }
  for (bool web : {false, true}) {
    SCOPED_TRACE(web ? "export --web" : "export");
    std::vector<std::string> args = {"export"};
    if (web) args.insert(args.end(), {"--web", "--web-files", scratch / "web"});
    args.push_back(issue);
    args.push_back(scratch / (web ? "out-web" : "out"));
    test::RunResult exported = test::RunTool(args);
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_TRUE(clean(exported.err)) << exported.err;
    for (const std::string& line : test::ScreenLines(exported.err)) {
      EXPECT_EQ(line.rfind("zara10-tool export: warning: ", 0), 0u) << line;
    }
  }

  // The reader's own message about the folder it was given.
  std::string odd = scratch / "no\x1b[2Kissue\r";
  fs::create_directories(odd);
  Spit(scratch / "script.txt", "End Enter");
  test::RunResult reader =
      test::RunProgram({test::ReaderBinary(), "--frontend=headless", "--issue=" + odd,
                        "--script=" + (scratch / "script.txt")});
  EXPECT_EQ(reader.exit_code, 0) << reader.err;
  EXPECT_NE(reader.err.find("holds neither"), std::string::npos) << reader.err;
  EXPECT_TRUE(clean(reader.err)) << reader.err;
}

// --- 3. An endless article ------------------------------------------------

TEST(HostileIssue, AnEndlessArticleIsReadToItsBoundAndAQuitEndsItsLoad) {
  test::ScratchDir scratch;
  std::string issue = SampleIssue(scratch.path());
  std::error_code error;
  // The article's own lines, then a terabyte of zeros: one line that never ends.
  fs::resize_file(issue + "/DAT/ROVID.DAT", 1ULL << 40, error);
  if (error) GTEST_SKIP() << "no sparse terabyte here: " << error.message();
  Spit(issue + "/ZARA10.KJL", Slots({Slot(18, 1)}));
  ASSERT_EQ(mkfifo((issue + "/hold.fifo").c_str(), 0644), 0);
  // A bookmark in the first article, then the endless one; a dump into a
  // FIFO nobody reads holds the reader there once it is loaded.
  Spit(scratch / "script.txt", "Enter Ctrl-F2 Esc Alt-F1 screen hold.fifo End Enter");
  {
    reliability::Reader reader(issue, scratch / "script.txt");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    reader.Signal(SIGTERM);
    ASSERT_TRUE(reader.Wait(10000)) << "the quit waits for the load";
    EXPECT_EQ(reader.exit_code(), 0) << reader.err();
    EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), Slots({Slot(18, 1), Slot(1, 1)}));
  }
  if (fs::exists(kStrace)) {
    // A slow disk: every read of the article takes a millisecond, so its
    // load is still going on when the signal comes.
    SCOPED_TRACE("a slow disk");
    Spit(issue + "/ZARA10.KJL", Slots({Slot(18, 1)}));
    ChildSetup slow;
    slow.wrapper = Strace({"-o", "/dev/null", "-P", issue + "/DAT/ROVID.DAT", "-e", "trace=read",
                           "-e", "inject=read:delay_exit=1000"});
    reliability::Reader reader(issue, scratch / "script.txt", {}, slow);
    pid_t traced = ReaderUnder(reader.pid());
    ASSERT_GT(traced, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(traced, SIGTERM);
    ASSERT_TRUE(reader.Wait(10000)) << "the quit waits for the load";
    EXPECT_EQ(reader.exit_code(), 0) << reader.err();
    EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), Slots({Slot(18, 1), Slot(1, 1)}));
  }

  // The tools read as far as the reader does; timeout(1) tells a hang (124).
  test::RunResult check = test::RunProgram({"timeout", "30", test::ToolBinary(), "check", issue});
  EXPECT_EQ(check.exit_code, 1) << check.err;
  EXPECT_NE(check.out.find("DAT\\ROVID.DAT: larger than 64 MiB: read as far as that, as the "
                           "reader does"),
            std::string::npos)
      << check.out;
  test::RunResult exported =
      test::RunProgram({"timeout", "30", test::ToolBinary(), "export", issue, scratch / "out"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_TRUE(fs::exists(scratch / "out/entry18.html"));
}

// --- 4. The folder swapped mid-run ----------------------------------------

TEST(HostileIssue, AFolderSwappedMidRunTakesNoSave) {
  for (bool parent : {false, true}) {
    SCOPED_TRACE(parent ? "its parent swapped" : "the folder swapped");
    test::ScratchDir scratch;
    std::string issue = SampleIssue(scratch / "p", "issue");
    // Where the swapped-in link leads: a folder of the same shape.
    fs::create_directories(scratch / "q/issue");
    Spit(scratch / "q/issue/ZARA10.KJL", "PRECIOUS");
    ASSERT_EQ(mkfifo((issue + "/hold.fifo").c_str(), 0644), 0);
    Spit(scratch / "script.txt", "Enter Ctrl-F2 Esc screen ready.txt screen hold.fifo End Enter");

    reliability::Reader reader(issue, scratch / "script.txt");
    ASSERT_TRUE(reliability::WaitForFile(issue + "/ready.txt")) << reader.err();
    std::string real;
    if (parent) {
      fs::rename(scratch / "p", scratch / "p.real");
      fs::create_directory_symlink(scratch / "q", scratch / "p");
      real = scratch / "p.real/issue";
    } else {
      fs::rename(issue, issue + ".real");
      fs::create_directory_symlink(scratch / "q/issue", issue);
      real = issue + ".real";
    }
    {
      FifoDrain drain(real + "/hold.fifo");
      ASSERT_TRUE(reader.Wait(20000));
    }
    EXPECT_EQ(reader.exit_code(), 0) << reader.err();
    EXPECT_EQ(Slurp(real + "/ZARA10.KJL"), Slots({kEmpty, Slot(1, 1)}));
    EXPECT_EQ(Slurp(scratch / "q/issue/ZARA10.KJL"), "PRECIOUS");
    EXPECT_EQ(NamesIn(scratch / "q/issue"), std::set<std::string>{"ZARA10.KJL"});
  }
}

// --- 5. Two readers on one folder -----------------------------------------

// Reader A sets slot 1 in the first article, reader B slot 2 in the
// second; each is held in a dump into its FIFO before it sets its slot
// (and saves it), or, as "set first", after.
const char kReaderA[] = "Enter screen a.txt screen a.fifo Ctrl-F1 Esc End Enter";
const char kReaderB[] = "Down Enter screen b.txt screen b.fifo Ctrl-F2 Esc End Enter";
const char kReaderASetFirst[] = "Enter Ctrl-F1 Esc screen a.txt screen a.fifo End Enter";
const std::string kBeforeBoth =
    Slots({kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, Slot(51, 77)});

std::string TwoReaders(const std::string& scratch, const char* script_a = kReaderA) {
  std::string issue = SampleIssue(scratch);
  Spit(issue + "/ZARA10.KJL", kBeforeBoth);
  Spit(scratch + "/a.script", script_a);
  Spit(scratch + "/b.script", kReaderB);
  mkfifo((issue + "/a.fifo").c_str(), 0644);
  mkfifo((issue + "/b.fifo").c_str(), 0644);
  return issue;
}

// The names the reader may leave in its folder: its own files and the
// test's.
bool OnlyOwnFiles(const std::string& issue) {
  std::set<std::string> allowed = {"DAT",   "GFX",   "ZARA10.CFG", "ZARA10.KJL",
                                   "a.txt", "b.txt", "a.fifo",     "b.fifo"};
  for (const std::string& name : NamesIn(issue)) {
    if (!allowed.count(name)) {
      ADD_FAILURE() << "left in the folder: " << name;
      return false;
    }
  }
  return true;
}

TEST(HostileIssue, TwoReadersOnOneFolderKeepBothBookmarks) {
  test::ScratchDir scratch;
  std::string issue = TwoReaders(scratch.path());
  reliability::Reader a(issue, scratch / "a.script");
  reliability::Reader b(issue, scratch / "b.script");
  ASSERT_TRUE(reliability::WaitForFile(issue + "/a.txt")) << a.err();
  ASSERT_TRUE(reliability::WaitForFile(issue + "/b.txt")) << b.err();
  {
    // Both go on at once, and save at once.
    FifoDrain drain_a(issue + "/a.fifo"), drain_b(issue + "/b.fifo");
    ASSERT_TRUE(a.Wait(20000));
    ASSERT_TRUE(b.Wait(20000));
  }
  EXPECT_EQ(a.exit_code(), 0) << a.err();
  EXPECT_EQ(b.exit_code(), 0) << b.err();
  EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), Slots({Slot(1, 1), Slot(2, 1), kEmpty, kEmpty, kEmpty,
                                                 kEmpty, kEmpty, kEmpty, kEmpty, Slot(51, 77)}));
  OnlyOwnFiles(issue);
}

// Every fsync takes a second, so the two saves overlap; B is killed in
// the middle of its own, the save of the slot it has just set.
TEST(HostileIssue, AReaderKilledDuringItsSaveSpoilsNotTheOthers) {
  ZARA10_NEEDS(fs::exists(kStrace), "needs strace (scripts/setup test)");
  test::ScratchDir scratch;
  std::string issue = TwoReaders(scratch.path(), kReaderASetFirst);
  ChildSetup slow_disk;
  slow_disk.wrapper =
      Strace({"-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:delay_enter=1000000"});
  reliability::Reader a(issue, scratch / "a.script", {}, slow_disk);
  reliability::Reader b(issue, scratch / "b.script", {}, slow_disk);
  ASSERT_TRUE(reliability::WaitForFile(issue + "/a.txt")) << a.err();
  ASSERT_TRUE(reliability::WaitForFile(issue + "/b.txt")) << b.err();
  pid_t b_reader = ReaderUnder(b.pid());
  ASSERT_GT(b_reader, 0);
  {
    FifoDrain drain_a(issue + "/a.fifo");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    FifoDrain drain_b(issue + "/b.fifo");
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    kill(b_reader, SIGKILL);
    ASSERT_TRUE(a.Wait(20000));
    ASSERT_TRUE(b.Wait(20000));
  }
  EXPECT_EQ(a.exit_code(), 0) << a.err();
  std::string saved = Slurp(issue + "/ZARA10.KJL");
  EXPECT_EQ(saved.size(), 50u);
  EXPECT_EQ(saved, Slots({Slot(1, 1), kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,
                          kEmpty, Slot(51, 77)}));
  OnlyOwnFiles(issue);
}

// --- 6. A killed export ---------------------------------------------------

TEST(HostileIssue, AKilledExportLeavesNoTemporaryFile) {
  test::ScratchDir scratch;
  std::string sample = std::string(ZARA10_BUILD_DIR) + "/sample-issue";
  // A stand-in for the browser build: export --web copies it as it is.
  fs::create_directories(scratch / "web");
  for (const char* name : {"index.html", "zara10.js", "zara10.wasm"}) {
    Spit(scratch / ("web/" + std::string(name)), "x");
  }
  auto argv = [&](const std::string& out) {
    return std::vector<std::string>{test::ToolBinary(), "export", "--web", "--web-files",
                                    scratch / "web",    sample,   out};
  };
  std::mt19937 random(25);
  std::uniform_int_distribution<int> after_us(0, 400'000);
  for (int kill_number = 0; kill_number < 60; ++kill_number) {
    std::vector<std::string> args = argv(scratch / "out");
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::vector<char*> raw;
      for (std::string& arg : args) raw.push_back(arg.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(after_us(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::vector<std::string> again = argv(scratch / "out");
  test::RunResult last = test::RunProgram(again);
  EXPECT_EQ(last.exit_code, 0) << last.err;
  test::RunResult fresh = test::RunProgram(argv(scratch / "fresh"));
  ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
  EXPECT_EQ(FilesUnder(scratch / "out"), FilesUnder(scratch / "fresh"));
}

// --- 7. FIFOs and devices -------------------------------------------------

TEST(HostileIssue, AFifoOrADeviceIsNeverOpened) {
  test::ScratchDir scratch;
  std::string issue = SampleIssue(scratch.path());
  std::string fifo = issue + "/DAT/KREDICC.DAT";  // the second article
  fs::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  Spit(issue + "/ZARA10.KJL", Slots({Slot(2, 1)}));
  Spit(scratch / "script.txt", "Alt-F1 Esc End Enter");
  struct Run {
    const char* what;
    std::vector<std::string> argv;
  };
  const Run runs[] = {
      {"the reader",
       {test::ReaderBinary(), "--frontend=headless", "--issue=" + issue,
        "--script=" + (scratch / "script.txt")}},
      {"check", {test::ToolBinary(), "check", issue}},
      {"export", {test::ToolBinary(), "export", issue, scratch / "out"}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    FifoWriter writer(fifo);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // at its open
    test::RunResult result = test::RunProgram(run.argv);
    EXPECT_NE(result.exit_code, 124);
    EXPECT_TRUE(writer.StillWaiting()) << "the FIFO was opened";
  }

  // A character device (as /dev/zero) at a picture's name.
  std::string device = issue + "/GFX/COMBAT1.PCX";
  fs::remove(device);
  if (mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  ZARA10_NEEDS(fs::exists(kStrace), "needs strace (scripts/setup test)");
  std::string log = scratch / "strace.log";
  std::vector<std::string> argv = Strace({"-y", "-o", log, "-e", "trace=open,openat,openat2"});
  for (const std::string& arg : {test::ToolBinary(), std::string("check"), issue}) {
    argv.push_back(arg);
  }
  test::RunResult check = test::RunProgram(argv);
  EXPECT_EQ(check.exit_code, 1) << check.err;
  EXPECT_NE(check.out.find("GFX\\COMBAT1.PCX (Brumo : Combat Zone 1): a device, not a file"),
            std::string::npos)
      << check.out;
  // "= 5</.../GFX/COMBAT1.PCX>": a descriptor of the node; only one that
  // reaches no driver (O_PATH) may be made.
  const std::regex opened(R"(= \d+<[^>]*COMBAT1\.PCX>)");
  for (const std::string& line : test::ScreenLines(Slurp(log))) {
    if (std::regex_search(line, opened)) {
      EXPECT_NE(line.find("O_PATH"), std::string::npos) << line;
    }
  }
}

// --- 8. A huge PNG, the printer file --------------------------------------

void Chunk(std::string& png, const char* type, const std::string& data) {
  auto put32 = [&](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(value >> shift);
  };
  put32(static_cast<uint32_t>(data.size()));
  std::string body = type + data;
  png += body;
  put32(static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

TEST(HostileIssue, APngOfHugeDeclaredSizeIsRefusedBeforeItIsDecoded) {
  test::ScratchDir scratch;
  // 16000 x 16000 RGBA declared; a little image data follows.
  std::string header;
  for (uint32_t side : {16000u, 16000u}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
  }
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string zeros(64000 * 4 + 4, '\0'), packed(compressBound(zeros.size()), '\0');
  uLongf packed_size = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
           reinterpret_cast<const Bytef*>(zeros.data()), zeros.size());
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  Spit(scratch / "huge.png", png);

  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string tool = test::ToolBinary(), in = scratch / "huge.png", out = scratch / "out.pcx";
    execl(tool.c_str(), tool.c_str(), "png2pcx", "--fit", in.c_str(), out.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "KiB at the peak";
  EXPECT_FALSE(fs::exists(scratch / "out.pcx"));
}

TEST(HostileIssue, APrinterFileLinkedElsewhereTakesNoPrintout) {
  test::ScratchDir scratch;
  std::string issue = SampleIssue(scratch.path());
  fs::create_directories(scratch / "outside");
  Spit(scratch / "outside/precious", "PRECIOUS");
  fs::create_hard_link(scratch / "outside/precious", issue + "/LPT1.PRN");
  test::RunResult check = test::RunTool({"check", issue});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.out.find("LPT1.PRN: has 2 hard links"), std::string::npos) << check.out;

  Spit(scratch / "script.txt", "Enter 'P' Esc End Enter");
  test::RunResult run =
      test::RunProgram({test::ReaderBinary(), "--frontend=headless", "--issue=" + issue,
                        "--script=" + (scratch / "script.txt")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Slurp(scratch / "outside/precious") == "PRECIOUS") << "printed into the other file";

  fs::remove(issue + "/LPT1.PRN");
  fs::create_symlink("../outside/precious", issue + "/LPT1.PRN");
  check = test::RunTool({"check", issue});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.out.find("LPT1.PRN: a link out of the issue folder: LPT1.PRN -> "
                           "../outside/precious"),
            std::string::npos)
      << check.out;
}

}  // namespace
