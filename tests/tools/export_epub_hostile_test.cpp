// zara10-tool export --epub through a hostile issue folder: it ends in
// bounded time and memory although two files are 4 GiB, leaves out every
// file the reader would not open, and the book it writes is still valid,
// with nothing from outside the folder in it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/hostile_issue.h"
#include "support/harness.h"

namespace {

TEST(ExportEpub, AHostileFolderGivesAValidBookWithNothingFromOutside) {
  test::ScratchDir scratch;
  std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
  hostile::HostileIssue made = hostile::MakeHostileIssue(scratch.path());
  std::string book = scratch / "book.epub";
  test::RunResult exported =
      test::RunProgram({"timeout", "60", test::ToolBinary(), "export", "--epub", made.issue, book});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_NE(exported.err.find("DAT\\BEVEZET.DAT (Begin): left out: a link out"), std::string::npos)
      << exported.err;
  EXPECT_EQ(exported.err.find(made.marker), std::string::npos);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "KiB at the peak";

  // Every file of the book, unpacked by Python's zipfile: none holds it.
  test::RunResult holding = test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys, zipfile\n"
       "book = zipfile.ZipFile(sys.argv[1])\n"
       "print([n for n in book.namelist() if sys.argv[2].encode() in book.read(n)])",
       book, made.marker});
  EXPECT_EQ(holding.exit_code, 0) << holding.err;
  EXPECT_EQ(holding.out, "[]\n");
  test::RunResult check =
      test::RunProgram({"/usr/bin/java", "-jar", "/usr/share/java/epubcheck.jar", book});
  EXPECT_NE(check.out.find("No errors or warnings detected."), std::string::npos)
      << check.out << check.err;
}

}  // namespace
