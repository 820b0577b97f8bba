// A quit always ends the reader, even while the printer holds it: a
// command that never reads (the pipe fills and the reader waits for it),
// or a FIFO named as the printer file that nobody opens (the open waits).
// The signal ends it at once, its bookmarks saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "e2e/nothing_lost_support.h"
#include "e2e/viewer_fixture.h"

namespace {

TEST(QuitWhilePrinting, APrinterThatNeverReadsDoesNotHoldAQuit) {
  struct Printer {
    int signal;
    const char* option;  // a command that never reads; a FIFO nobody opens
  };
  for (Printer printer : {Printer{SIGTERM, "--printer=|sleep 30"},
                          {SIGHUP, "--printer=|sleep 30"},
                          {SIGTERM, "--printer=printer.fifo"}}) {
    int signal = printer.signal;
    SCOPED_TRACE(std::string(strsignal(signal)) + " " + printer.option);
    viewer_test::Issue issue;
    ASSERT_EQ(mkfifo((issue / "printer.fifo").c_str(), 0644), 0);
    // Some 250 KB to print: far more than a pipe holds.
    issue.Article("BEVEZET.DAT", viewer_test::NumberedLines(20000));
    ASSERT_EQ(mkfifo((issue / "never.fifo").c_str(), 0644), 0);
    // A bookmark, then the print; a reader that got past the print would
    // hang in the dump into the FIFO that nobody reads.
    issue.Write("script.txt", "Enter PgDn Ctrl-F2 screen ready.txt 'P' screen never.fifo Esc");
    reliability::Reader reader(issue.path(), issue / "script.txt", {printer.option});
    ASSERT_TRUE(reliability::WaitForFile(issue / "ready.txt")) << reader.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pipe fills meanwhile
    auto sent = std::chrono::steady_clock::now();
    reader.Signal(signal);
    ASSERT_TRUE(reader.Wait(5000)) << "still running after the signal";
    auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_EQ(reader.exit_code(), 0) << reader.err();
    // Within a second is the goal; twice that leaves room for a loaded machine.
    EXPECT_LT(took, std::chrono::seconds(2));
    std::string bookmarks = issue.Read("ZARA10.KJL");
    ASSERT_EQ(bookmarks.size(), 50u);
    EXPECT_EQ(bookmarks[5], 1);   // slot 2: the first entry
    EXPECT_EQ(bookmarks[6], 21);  // at line 21
  }
}

}  // namespace
