/*
 * Follows printed bytes to where the printer option sends them: a named file, LPT1.PRN when the
 * option is empty, or a command's input. Each test starts a FakeMachine on a scratch directory,
 * opens the printer, writes, then checks the destination or the I/O result. Ending the machine's
 * scope completes a piped command's output.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include "platform/dos_file.h"
#include "platform/fake_frontend.h"
#include "support/harness.h"

namespace {

using namespace platform;

MachineOptions WithPrinter(const test::ScratchDir& issue, const std::string& printer) {
  MachineOptions options;
  options.issue_dir = issue.path();
  options.printer = platform::PrinterTarget::FromOption(printer);
  return options;
}

TEST(Printer, FileIsAppendedAndNotCreatedBeforeTheFirstByte) {
  test::ScratchDir issue;
  issue.Write("out.prn", "before|");
  {
    test::FakeMachine machine(WithPrinter(issue, issue / "new.prn"));
    PrinterOpen();
    // An empty write does not count as the first byte, so the file must still be absent.
    PrinterWrite("");
    EXPECT_FALSE(issue.Exists("new.prn"));
  }
  test::FakeMachine machine(WithPrinter(issue, issue / "out.prn"));
  PrinterOpen();
  // The explicit length keeps the zero byte, which would otherwise end the literal. The 7 bytes
  // already in the file, these 8 and the 4 of "more" give the 19 compared below.
  PrinterWrite(std::string("line\r\n\x00\xFF", 8));
  PrinterWrite("more");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(issue.Read("out.prn"), std::string("before|line\r\n\x00\xFFmore", 19));
}

TEST(Printer, DefaultIsLpt1PrnInTheStateDirectory) {
  test::ScratchDir issue;
  test::FakeMachine machine(WithPrinter(issue, ""));
  PrinterOpen();
  PrinterWrite("x");
  EXPECT_EQ(issue.Read("LPT1.PRN"), "x");
}

TEST(Printer, PipesToACommand) {
  test::ScratchDir issue;
  {
    // The leading bar selects a command; the single quotes keep the path one shell word.
    test::FakeMachine machine(WithPrinter(issue, "|cat > '" + (issue / "piped") + "'"));
    PrinterOpen();
    PrinterWrite("bytes\r\n");
    EXPECT_EQ(TakeIoResult(), 0);
  }  // stopping the machine waits for the command
  EXPECT_EQ(issue.Read("piped"), "bytes\r\n");
}

TEST(Printer, UnwritableDestinationsAreDeviceErrorsAndTheProgramGoesOn) {
  test::ScratchDir issue;
  for (std::string destination : {issue / "no/such/dir/out.prn", std::string("|exit 0")}) {
    test::FakeMachine machine(WithPrinter(issue, destination));
    PrinterOpen();
    // A command that has gone away shows up at the latest on a write
    // bigger than the pipe holds.
    std::string page(1 << 20, 'p');
    PrinterWrite(page);
    PrinterWrite(page);
    EXPECT_EQ(TakeIoResult(), kDeviceWriteFault) << destination;
    // Taken, the next operation runs again.
    DosFile file;
    FileCreate(file, "X.TMP");
    EXPECT_EQ(TakeIoResult(), 0);
    FileClose(file);
  }
}

}  // namespace
