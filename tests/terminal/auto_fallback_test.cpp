// --frontend=auto on a desktop where the window module is not installed:
// the reader runs in the terminal it was started from. Needs both a
// terminal and a window build (an X server, so that only the missing
// module keeps the window from opening).
#if defined(TERMINAL_PROBE) && defined(WINDOW_PROBE)
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/shell_support.h"
#include "support/harness.h"
#include "terminal/tmux.h"
#include "window/x_session.h"

namespace {

namespace fs = std::filesystem;

TEST(AutoFrontend, WithoutTheWindowModuleUsesTheTerminal) {
  test::XServer server;  // DISPLAY names a live display
  ASSERT_TRUE(server.ok()) << server.error();
  test::ScratchDir dir;
  // The reader and its terminal module, laid out as in the build tree, but
  // no window module.
  fs::path reader = test::ReaderBinary(), terminal = ZARA10_TERMINAL_MODULE;
  fs::path modules = dir / "bin" / fs::relative(terminal.parent_path(), reader.parent_path());
  fs::create_directories(modules);
  fs::copy_file(reader, dir / "bin/zara10");
  fs::copy_file(terminal, modules / terminal.filename());
  fs::copy(fs::path(ZARA10_BUILD_DIR) / "sample-issue", dir / "issue", fs::copy_options::recursive);
  dir.Write("issue/ZARA10.CFG", shell_test::DefaultSettingsFile(0, 0));
  test::Tmux tmux(80, 25,
                  "cd " + dir.path() + " && DISPLAY=" + server.display() +
                      " bin/zara10 --issue=issue 2>err; echo exit=$?; sleep 60");
  ASSERT_TRUE(tmux.WaitForText("Begin")) << tmux.ScreenText();
  tmux.SendKeys({"End", "Enter"});  // "End."
  EXPECT_TRUE(tmux.WaitForText("exit=0")) << tmux.ScreenText();
  EXPECT_EQ(dir.Read("err"), "");
}

}  // namespace
#endif
