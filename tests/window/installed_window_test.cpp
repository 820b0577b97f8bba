// The installed reader opens its window through the installed module.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/shell_support.h"
#include "support/harness.h"
#include "window/x_session.h"

namespace {

TEST(InstalledWindow, OpensThroughTheModule) {
  // Declared first and so destroyed last: the display outlives the reader started below, even when
  // an assertion leaves the test early.
  test::XServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  test::ScratchDir prefix, issue;
  test::RunResult install = test::InstallBuild(prefix.path());
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  // A copy in a scratch folder, so the settings file written next does not land in the build's own
  // sample.
  std::filesystem::copy(std::filesystem::path(ZARA10_BUILD_DIR) / "sample-issue", issue.path(),
                        std::filesystem::copy_options::recursive);
  issue.Write("ZARA10.CFG", shell_test::DefaultSettingsFile(0, 0));
  test::Background reader(
      {prefix / "bin/zara10", "--frontend=sdl", "--scale=1", "--issue=" + issue.path()},
      issue.path());
  std::string window = test::FindWindow(reader.pid(), 15000);
  // Without a window there is nothing to close, so the test stops here.
  ASSERT_FALSE(window.empty()) << reader.Stderr();
  ASSERT_TRUE(test::CloseWindow(window));
  ASSERT_TRUE(reader.WaitExit(15000));
  EXPECT_EQ(reader.exit_code(), 0) << reader.Stderr();
}

}  // namespace
