// A run that starts at a place of its own (--entry, --line, --menu) is
// where a run that walked there with keys would be, and goes on from there
// as that run would: Esc leads up through the menus above, each on the
// entry that leads down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/shell_support.h"
#include "support/harness.h"

namespace {

using shell_test::Dump;
using shell_test::Times;

struct Case {
  const char* name;
  std::vector<std::string> options;  // where the run starts
  std::string walk;                  // the keys that walk there from the top menu
  std::string then;                  // what both do next, dumping after each step
  std::vector<std::string> dos = {"S", "N"};
};

// Runs one script in a fresh issue and returns the dumps it made, in order.
std::vector<std::string> Dumps(const std::vector<std::string>& args, const std::string& keys,
                               const std::string& then, int steps) {
  test::ScratchDir dir;
  for (const char* folder : {"DAT", "GFX"}) {
    std::filesystem::copy(std::string(ZARA10_BUILD_DIR) + "/sample-issue/" + folder, dir / folder);
  }
  std::string script = keys + Dump("d0");
  std::vector<std::string> out;
  for (int i = 1; i <= steps; ++i) script += then + Dump("d" + std::to_string(i));
  test::RunResult run = test::RunReader(dir, script, args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (int i = 0; i <= steps; ++i) {
    std::string name = "d" + std::to_string(i);
    out.push_back(dir.Read(name + ".txt") + dir.Read(name + ".attrs"));
  }
  return out;
}

TEST(StartPlace, IsWhereTheKeysWouldLead) {
  const Case cases[] = {
      // "Keeper 3. - Velund" at line 5, then up to its menu and the top menu.
      {"article at a line",
       {"--entry=51", "--line=5"},
       Times(6, "Down") + "Enter Down Enter" + Times(4, "Down"),
       "Esc"},
      {"article at its start", {"--entry=51"}, Times(6, "Down") + "Enter Down Enter", "Esc"},
      // "Lapszemle": its submenu.
      {"submenu", {"--entry=7"}, Times(6, "Down") + "Enter", "Esc"},
      {"menu with its bar on an entry",
       {"--menu=6", "--entry=52"},
       Times(6, "Down") + "Enter Down Down",
       "Esc"},
      // A settings menu two levels down.
      {"menu below the settings", {"--menu=17"}, "End Up Enter Enter", "Esc"},
      // "End." would end the run: it is only highlighted.
      {"an entry that ends", {"--entry=100"}, "End", "Up"},
      // "Beállítások elmentése" would save: only highlighted.
      {"an entry that saves", {"--entry=89"}, "End Up Enter" + Times(3, "Down"), "Down"},
      // An empty record and a menu without entries name nothing.
      {"an empty record", {"--entry=12"}, "", "Down"},
      {"an empty menu", {"--menu=11"}, "", "Down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> started = c.dos, walked = c.dos;
    started.insert(started.end(), c.options.begin(), c.options.end());
    std::vector<std::string> a = Dumps(started, "", c.then, 2);
    std::vector<std::string> b = Dumps(walked, c.walk, c.then, 2);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "step " << i;
  }
}

TEST(StartPlace, OpensAPictureWithoutTheTitlePicture) {
  // With pictures on, a walk first meets the title picture; a start place
  // goes straight to "Brumo : Fej" and then to its menu.
  test::ScratchDir started, walked;
  std::string shown = " vga pic.vga ";
  test::RunResult a =
      test::RunReader(started, shown + "Space" + Dump("menu"), {"S", "V", "--entry=26"});
  test::RunResult b = test::RunReader(
      walked, "Space Down Down Down Enter Down Down Enter" + shown + "Space" + Dump("menu"),
      {"S", "V", "--seed=1"});
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  EXPECT_EQ(started.Read("pic.vga"), walked.Read("pic.vga"));
  EXPECT_EQ(started.Read("menu.txt"), walked.Read("menu.txt"));
  EXPECT_EQ(started.Read("menu.attrs"), walked.Read("menu.attrs"));
}

TEST(StartPlace, RefusesNumbersOutOfRange) {
  test::ScratchDir dir;
  for (const char* option : {"--entry=0", "--entry=101", "--line=0", "--menu=x"}) {
    test::RunResult run = test::RunReader(dir, "", {"S", "N", option});
    EXPECT_EQ(run.exit_code, 2) << option;
    EXPECT_NE(run.err.find("must be a number"), std::string::npos) << run.err;
  }
}

}  // namespace
