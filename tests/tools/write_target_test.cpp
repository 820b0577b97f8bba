// The tool's outputs go through a temporary file and a rename, but a target
// that is not a regular file (a pipe, a device such as /dev/null) must be
// written in place, never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "support/harness.h"

namespace {

TEST(ToolOutput, APipeAsTargetStaysAPipeAndGetsTheBytes) {
  test::ScratchDir dir;
  dir.Write("in.txt", "Egy sor.\n");
  ASSERT_EQ(test::RunTool({"pack", dir / "in.txt", dir / "in.DAT"}).exit_code, 0);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // A writer that never opens the pipe must not hang the test.
  std::thread reader([&] {
    test::RunProgram({"/bin/sh", "-c", "timeout 10 cat pipe > out.txt"}, "", dir.path());
  });
  test::RunResult result = test::RunTool({"unpack", dir / "in.DAT", dir / "pipe"});
  reader.join();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  struct stat info {};
  ASSERT_EQ(stat((dir / "pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced by a file";
  EXPECT_EQ(dir.Read("out.txt"), "Egy sor.\n");
}

}  // namespace
