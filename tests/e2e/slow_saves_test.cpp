// Saves on a slow or interrupted disk, and readers that wait for each
// other: every step of a save (write, fsync, link, rename, the folder's
// fsync) is slowed or cut short by strace, signals arrive in the middle of
// one, and another reader holds the folder's lock, alive or stopped. A
// bookmark must be on the disk from the moment it is set, and no reader's
// bookmark may be lost to another's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/nothing_lost_support.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using reliability::ChildSetup;
using reliability::FifoDrain;
using reliability::Reader;
using reliability::Slot;
using reliability::Slots;
using reliability::Slurp;
using reliability::Spit;
using reliability::Strace;

const std::string kEmpty = Slot(0, 0);
// What the folder holds before: slot 10, which every run must keep.
const std::string kBefore =
    Slots({kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, Slot(51, 77)});
std::string With(const std::vector<std::string>& first) {
  std::string bytes = Slots(first);
  return bytes.substr(0, 45) + kBefore.substr(45);
}

std::string Issue(const test::ScratchDir& scratch) {
  std::string issue = reliability::SampleIssue(scratch.path());
  Spit(issue + "/ZARA10.KJL", kBefore);
  return issue;
}

// strace with one step of every save slowed or failed: "fsync" with
// when=2 is the folder's (the new file's comes first).
ChildSetup Injected(const std::string& call, const std::string& what, int when = 1) {
  ChildSetup setup;
  setup.wrapper = Strace({"-o", "/dev/null", "-e", "trace=" + call, "-e",
                          "inject=" + call + ":" + what + ":when=" + std::to_string(when)});
  return setup;
}

// The reader run to its end on the folder.
test::RunResult RunToEnd(const std::string& issue, const std::string& script) {
  Spit(issue + "/../run.script", script);
  Reader reader(issue, issue + "/../run.script");
  test::RunResult result;
  reader.Wait(30000);
  result.exit_code = reader.exit_code();
  result.err = reader.err();
  return result;
}

// The steps of a save, as strace names them; when: which call of the run
// (0: the bookmark file's write, whichever that is).
struct Step {
  const char* call;
  int when;
};
const Step kSteps[] = {{"write", 0}, {"fsync", 1}, {"linkat", 1}, {"renameat", 1}, {"fsync", 2}};

// Which write of a run of script is the bookmark file's (its 50 bytes):
// dumps write before it, and a sanitized build writes probes of its own.
int WriteOfTheSave(const std::string& script) {
  test::ScratchDir scratch;
  std::string issue = Issue(scratch);
  Spit(scratch / "script", script);
  std::string log = scratch / "writes";
  std::vector<std::string> argv = Strace({"-o", log, "-e", "trace=write"});
  for (const std::string& arg : {test::ReaderBinary(), std::string("--frontend=headless"),
                                 "--issue=" + issue, "--script=" + (scratch / "script")}) {
    argv.push_back(arg);
  }
  test::RunProgram(argv, "", issue);  // its dumps land in the scratch issue
  std::istringstream lines(Slurp(log));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("write(") == std::string::npos) continue;
    ++number;
    if (line.find(", 50) = 50") != std::string::npos) return number;
  }
  ADD_FAILURE() << "no write of the bookmark file in\n" << Slurp(log);
  return 1;
}

// The step's call number in a run of script.
int When(const Step& step, const std::string& script) {
  return step.when > 0 ? step.when : WriteOfTheSave(script);
}

std::string Named(const Step& step) {
  return std::string(step.call) + (step.when > 1 ? " #" + std::to_string(step.when) : "");
}

// A bookmark set, then the reader held in a dump into a FIFO: whatever
// the save met, the file holds it by then, and a SIGKILL loses nothing.
TEST(SlowSaves, ABookmarkIsOnTheDiskOnceSetWhateverEachStepOfItsSaveMeets) {
  ZARA10_NEEDS(reliability::CanTrace(), "needs strace that may trace here (scripts/setup test)");
  for (const Step& step : kSteps) {
    for (const char* what : {"error=EINTR", "delay_enter=300000"}) {
      SCOPED_TRACE(Named(step) + " " + what);
      test::ScratchDir scratch;
      std::string issue = Issue(scratch);
      mkfifo((issue + "/hold.fifo").c_str(), 0644);
      Spit(scratch / "script", "Enter Ctrl-F1 Esc screen set.txt screen hold.fifo End Enter");
      int when = When(step, "Enter Ctrl-F1 Esc End Enter");
      Reader reader(issue, scratch / "script", {}, Injected(step.call, what, when));
      ASSERT_TRUE(reliability::WaitForFile(issue + "/set.txt")) << reader.err();
      EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), With({Slot(1, 1)}));
      kill(reliability::ReaderUnder(reader.pid()), SIGKILL);
      reader.Wait(20000);
      EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), With({Slot(1, 1)})) << reader.err();
    }
  }
}

// A quit signal in the middle of the save of a bookmark just set: the save
// ends first, then the reader, as that signal ends a program for a shell.
TEST(SlowSaves, AQuitSignalInTheMiddleOfASaveLetsItFinish) {
  ZARA10_NEEDS(reliability::CanTrace(), "needs strace that may trace here (scripts/setup test)");
  struct Case {
    int signal;
    int exit_code;
  };
  for (const Case& c : {Case{SIGTERM, 0}, Case{SIGHUP, 0}, Case{SIGINT, 130}, Case{SIGQUIT, 131}}) {
    for (const Step& step : kSteps) {
      SCOPED_TRACE(std::string(strsignal(c.signal)) + " in " + Named(step));
      test::ScratchDir scratch;
      std::string issue = Issue(scratch);
      Spit(scratch / "script", "Enter screen ready.txt Ctrl-F1 Esc End Enter");
      int when = When(step, "Enter screen ready.txt Ctrl-F1 Esc End Enter");
      Reader reader(issue, scratch / "script", {}, Injected(step.call, "delay_enter=800000", when));
      ASSERT_TRUE(reliability::WaitForFile(issue + "/ready.txt")) << reader.err();
      pid_t zara10 = reliability::ReaderUnder(reader.pid());
      ASSERT_GT(zara10, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      kill(zara10, c.signal);
      ASSERT_TRUE(reader.Wait(20000));
      EXPECT_EQ(reader.exit_code(), c.exit_code) << reader.err();
      EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), With({Slot(1, 1)}));
    }
  }
}

// Two readers save at once while one step of the first one's save is slow
// (a busy network disk): the second waits for the first, however long it
// takes, and both bookmarks are kept.
TEST(SlowSaves, TwoReadersWhoseSavesOverlapKeepBothBookmarks) {
  ZARA10_NEEDS(reliability::CanTrace(), "needs strace that may trace here (scripts/setup test)");
  for (const Step& step : kSteps) {
    if (step.when == 0) continue;  // a's dumps write to its FIFO in their own time
    SCOPED_TRACE(Named(step));
    test::ScratchDir scratch;
    std::string issue = Issue(scratch);
    mkfifo((issue + "/a.fifo").c_str(), 0644);
    mkfifo((issue + "/b.fifo").c_str(), 0644);
    Spit(scratch / "a", "Enter screen a.txt screen a.fifo Ctrl-F1 Esc End Enter");
    Spit(scratch / "b", "Down Enter screen b.txt screen b.fifo Ctrl-F2 Esc End Enter");
    Reader a(issue, scratch / "a", {}, Injected(step.call, "delay_enter=700000", step.when));
    Reader b(issue, scratch / "b");
    ASSERT_TRUE(reliability::WaitForFile(issue + "/a.txt")) << a.err();
    ASSERT_TRUE(reliability::WaitForFile(issue + "/b.txt")) << b.err();
    {
      FifoDrain go_a(issue + "/a.fifo");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      FifoDrain go_b(issue + "/b.fifo");
      ASSERT_TRUE(a.Wait(20000));
      ASSERT_TRUE(b.Wait(20000));
    }
    EXPECT_EQ(a.exit_code(), 0) << a.err();
    EXPECT_EQ(b.exit_code(), 0) << b.err();
    EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), With({Slot(1, 1), Slot(2, 1)}));
    EXPECT_FALSE(fs::exists(issue + "/KEPT.KJL"));
  }
}

// Another program holding the folder's lock, as a reader in the middle of
// its save does: for hold_ms, or until it is killed, or stopped at once
// (SIGSTOP) with the lock held.
class LockHolder {
 public:
  enum class Then { Release, Hold, Stop };
  LockHolder(const std::string& folder, Then then, int hold_ms = 0) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      if (write(ready[1], "x", 1) != 1) _exit(1);
      if (then == Then::Stop) raise(SIGSTOP);
      if (then == Then::Release) usleep(static_cast<useconds_t>(hold_ms) * 1000);
      if (then != Then::Release) pause();
      _exit(0);
    }
    close(ready[1]);
    char byte;
    if (read(ready[0], &byte, 1) != 1) ADD_FAILURE() << "the holder did not take the lock";
    close(ready[0]);
  }
  ~LockHolder() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

TEST(LockWaits, AReaderWaitsForAHolderThatLivesAndSaysSo) {
  test::ScratchDir scratch;
  std::string issue = Issue(scratch);
  LockHolder holder(issue, LockHolder::Then::Release, 2500);
  test::RunResult run = RunToEnd(issue, "Enter Ctrl-F1 Esc End Enter");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("waiting for another reader"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("KEPT"), std::string::npos) << run.err;
  EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), With({Slot(1, 1)}));
}

// A holder that never goes on (stopped), or a quit asked for while the
// reader waits: the bookmarks set are kept aside, said so, and the next
// run takes them into the file.
TEST(LockWaits, WhatCannotWaitIsKeptAsideAndTakenInByTheNextRun) {
  struct Case {
    const char* what;
    LockHolder::Then then;
    int signal_after_ms;  // 0: none
  };
  for (const Case& c : {Case{"a stopped holder", LockHolder::Then::Stop, 0},
                        Case{"SIGTERM while waiting", LockHolder::Then::Hold, 1500}}) {
    SCOPED_TRACE(c.what);
    test::ScratchDir scratch;
    std::string issue = Issue(scratch);
    {
      LockHolder holder(issue, c.then);
      Spit(scratch / "script", "Enter Ctrl-F1 Esc End Enter");
      Reader reader(issue, scratch / "script");
      if (c.signal_after_ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.signal_after_ms));
        reader.Signal(SIGTERM);
      }
      ASSERT_TRUE(reader.Wait(30000)) << reader.err();
      EXPECT_EQ(reader.exit_code(), 0) << reader.err();
      EXPECT_NE(reader.err().find("kept in KEPT.KJL"), std::string::npos) << reader.err();
      EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), kBefore) << "written without the lock";
      EXPECT_EQ(Slurp(issue + "/KEPT.KJL"), Slots({Slot(1, 1)}));
    }
    test::RunResult next = RunToEnd(issue, "End Enter");
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_NE(next.err.find("now in ZARA10.KJL"), std::string::npos) << next.err;
    EXPECT_EQ(Slurp(issue + "/ZARA10.KJL"), With({Slot(1, 1)}));
    EXPECT_FALSE(fs::exists(issue + "/KEPT.KJL"));
  }
}

}  // namespace
