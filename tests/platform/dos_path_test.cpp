/*
 * Checks how DOS-style paths are mapped onto host files and which ones are refused. Each test
 * points a machine at scratch directories before it asks for a path, because the resolver takes no
 * directory argument and works from the running machine's options. A refusal shows as an empty
 * string from the resolver and as an I/O result from the file calls.
 */
#include <gtest/gtest.h>

#include "platform/dos_file.h"
#include "platform/fake_frontend.h"
#include "support/harness.h"

namespace {

struct PathCase {
  const char* dos_path;
  const char* host_name;  // relative to the issue directory; null = refused
};

TEST(DosPath, ResolvesInsideTheIssueDirectoryOnly) {
  test::ScratchDir issue;
  issue.Write("dat/Bevezet.dat", "x");
  issue.Write("GFX/LOG.PCX", "x");
  issue.Write("zara10.cfg", "x");
  platform::MachineOptions options;
  options.issue_dir = issue.path();
  test::FakeMachine machine(options);

  // Existing parts match without regard to case and take the host's spelling, while a missing last
  // part keeps the caller's: DAT\NEW.DAT finds dat and gives dat/NEW.DAT.
  const PathCase cases[] = {
      {"DAT\\BEVEZET.DAT", "dat/Bevezet.dat"},
      {"dat/bevezet.dat", "dat/Bevezet.dat"},
      {"gfx\\log.pcx", "GFX/LOG.PCX"},
      {"ZARA10.CFG", "zara10.cfg"},
      {"ZARA10.KJL", "ZARA10.KJL"},  // not there yet: created as spelt
      {"DAT\\NEW.DAT", "dat/NEW.DAT"},
      {"..\\X", nullptr},
      {"DAT\\..\\..\\X", nullptr},
      {"C:\\X", nullptr},
      {"C:X", nullptr},
      {"/etc/passwd", nullptr},
      {"\\etc\\passwd", nullptr},
      {"DAT\\\\X", nullptr},
      {".\\ZARA10.CFG", nullptr},
      {"", nullptr},
      {"NOWHERE\\X.DAT", nullptr},  // a missing directory
      {"ZARA10.CFG\\X", nullptr},   // a file used as a directory
  };
  for (const PathCase& c : cases) {
    std::string expected = c.host_name ? issue / c.host_name : "";
    EXPECT_EQ(platform::ResolveDosPath(c.dos_path), expected) << c.dos_path;
  }
}

TEST(DosPath, RefusedPathsFailAsFileNotFound) {
  test::ScratchDir issue;
  platform::MachineOptions options;
  options.issue_dir = issue.path();
  test::FakeMachine machine(options);
  for (const char* path : {"..\\X", "C:\\X", "/etc/passwd"}) {
    platform::DosFile file;
    platform::FileOpen(file, path);
    EXPECT_EQ(platform::TakeIoResult(), platform::kFileNotFound) << path;
    // Creating has to be refused like opening, or a program could write outside the issue
    // directory.
    platform::FileCreate(file, path);
    EXPECT_EQ(platform::TakeIoResult(), platform::kFileNotFound) << path;
  }
  // The resolver gives an empty string here too, yet the open must tell a missing directory from a
  // refused path.
  platform::DosFile file;
  platform::FileOpen(file, "NOWHERE\\X.DAT");
  EXPECT_EQ(platform::TakeIoResult(), platform::kPathNotFound);
}

TEST(DosPath, BareNamesLiveInTheStateDirectory) {
  test::ScratchDir issue, state;
  issue.Write("DAT/A.DAT", "issue");
  platform::MachineOptions options;
  options.issue_dir = issue.path();
  options.state_dir = state.path();
  test::FakeMachine machine(options);
  // The file need not exist: a name without a directory goes to the state directory once one is
  // set.
  EXPECT_EQ(platform::ResolveDosPath("ZARA10.CFG"), state / "ZARA10.CFG");
  EXPECT_EQ(platform::ResolveDosPath("DAT\\A.DAT"), issue / "DAT/A.DAT");
}

}  // namespace
