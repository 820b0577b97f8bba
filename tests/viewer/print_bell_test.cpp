// The print command where printing is not allowed: only the bell.
#include <gtest/gtest.h>

#include "platform/fake_frontend.h"
#include "support/harness.h"
#include "viewer/article.h"
#include "viewer/viewer.h"

namespace {

// Each pass has its own folder and machine, so bells and printed bytes start from nothing. Both
// cases of the letter count as the command: two key presses give two bells or two printouts.
TEST(ViewerPrintCommand, BellWhenNotAllowedAndTheLinesWhenAllowed) {
  for (uint8_t print_allowed : {uint8_t{0}, uint8_t{1}}) {
    test::ScratchDir issue;
    issue.Write("DAT/A.DAT", "");
    platform::MachineOptions options;
    options.issue_dir = issue.path();
    options.printer = platform::PrinterTarget::FromOption(issue / "out.prn");
    test::FakeMachine machine(options,
                              {test::KeyEvent('P'), test::KeyEvent('p'), test::KeyEvent(27)});
    FillScrambleTable();
    if (BlankLine == nullptr) AllocateBlankLine();  // once, as at start-up
    CountedString<255> path;
    path.Assign("DAT\\A.DAT");
    OpenArticle(path, 14, print_allowed, 1);
    EXPECT_EQ(machine.record->bells, print_allowed ? 0 : 2);
    // The empty article loads as one empty line, so each permitted printout adds a single line
    // end.
    EXPECT_EQ(issue.Read("out.prn"), print_allowed ? "\r\n\r\n" : "");
  }
}

}  // namespace
