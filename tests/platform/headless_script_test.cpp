/*
 * Feeds script text to the parser and checks the steps that come out: input events that belong
 * together, a dump with its path, or a quit. Bad scripts are held to the exact message, line
 * number included. Parsing needs no frontend or machine, and only the last test reads scripts from
 * disk.
 */
#include "headless/script.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace platform::headless {
namespace {

using Kind = InputEvent::Kind;

// A parse failure is recorded with the parser's message but does not stop the test, so callers
// assert the sizes before they index the steps. The name s.txt only serves as the prefix of
// messages.
std::vector<ScriptStep> Parse(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "s.txt", steps, error)) << error;
  return steps;
}

std::string ErrorOf(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(ParseScript(text, "s.txt", steps, error)) << text;
  return error;
}

// Keys without a character have ascii 0 and are told apart by scan code. Function keys count up
// from a base for each modifier: 59 plain, 84 with Shift, 94 with Ctrl, 104 with Alt, so Ctrl-F3
// is 94 + 2 = 96. Accented characters arrive as their code page byte with scan 0, and key: gives
// both bytes directly, with scan 0 if it is left out.
TEST(HeadlessScript, KeysArriveAsABiosDeliversThem) {
  struct Case {
    const char* token;
    uint8_t ascii, scan;
  } cases[] = {
      {"Enter", 13, 28},    {"Esc", 27, 1},      {"Space", 32, 57},    {"Tab", 9, 15},
      {"Backspace", 8, 14}, {"Home", 0, 71},     {"Up", 0, 72},        {"PgUp", 0, 73},
      {"Left", 0, 75},      {"Right", 0, 77},    {"End", 0, 79},       {"Down", 0, 80},
      {"PgDn", 0, 81},      {"Ins", 0, 82},      {"Del", 0, 83},       {"F1", 0, 59},
      {"F10", 0, 68},       {"Ctrl-F1", 0, 94},  {"Ctrl-F3", 0, 96},   {"Ctrl-F10", 0, 103},
      {"Alt-F1", 0, 104},   {"Alt-F10", 0, 113}, {"key:65", 65, 0},    {"key:0:77", 0, 77},
      {"Shift-F1", 0, 84},  {"Shift-F3", 0, 86}, {"Shift-F10", 0, 93}, {"key:0", 0, 0},
      {"'a'", 'a', 0x1E},   {"'M'", 'M', 0x32},  {"'7'", '7', 0x08},   {"'Í'", 0x8D, 0},
      {"' '", 32, 57},      {"'á'", 0xA0, 0},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps = Parse(c.token);
    ASSERT_EQ(steps.size(), 1u) << c.token;
    ASSERT_EQ(steps[0].events.size(), 1u) << c.token;
    const InputEvent& e = steps[0].events[0];
    EXPECT_EQ(e.kind, Kind::Key) << c.token;
    EXPECT_EQ(e.ascii, c.ascii) << c.token;
    EXPECT_EQ(e.scan, c.scan) << c.token;
    EXPECT_FALSE(e.more) << c.token;
  }
}

TEST(HeadlessScript, TextTypesOneCharacterPerSettlePoint) {
  // A doubled quote stands for one quote, and # starts a comment only outside the quotes. The ten
  // characters left make ten steps.
  std::vector<ScriptStep> steps = Parse("'it''s a # b'  # a comment\n");
  std::string typed;
  for (const ScriptStep& step : steps) {
    ASSERT_EQ(step.events.size(), 1u);
    EXPECT_FALSE(step.events[0].more);
    typed.push_back(static_cast<char>(step.events[0].ascii));
  }
  EXPECT_EQ(typed, "it's a # b");
}

TEST(HeadlessScript, JoinedTokensShareOneSettlePoint) {
  // A quoted text joined with + puts all its characters into the shared step, so 'ab'+Esc is three
  // events. The more flag is set on every event but the last of a step, which tells the reader
  // where the group ends.
  std::vector<ScriptStep> steps = Parse("Down+Down+Enter 'ab'+Esc Space");
  ASSERT_EQ(steps.size(), 3u);
  ASSERT_EQ(steps[0].events.size(), 3u);
  EXPECT_TRUE(steps[0].events[0].more);
  EXPECT_TRUE(steps[0].events[1].more);
  EXPECT_FALSE(steps[0].events[2].more);
  EXPECT_EQ(steps[0].events[2].ascii, 13);
  ASSERT_EQ(steps[1].events.size(), 3u);
  EXPECT_EQ(steps[1].events[0].ascii, 'a');
  EXPECT_EQ(steps[1].events[2].ascii, 27);
  EXPECT_EQ(steps[2].events.size(), 1u);
}

TEST(HeadlessScript, MouseTokensPressAndRelease) {
  // A click, rclick or hold makes two steps, press and release, and a move makes one: 2 + 2 + 2 +
  // 1 = 7. Cells count from 1 and are 8 units wide and high, so column 80, row 25 is 79 * 8 = 632
  // and 24 * 8 = 192.
  std::vector<ScriptStep> steps = Parse("click 2 3\nrclick 1 1\nhold 80 25 5\nmove 10 1");
  ASSERT_EQ(steps.size(), 7u);
  struct Expect {
    uint16_t x, y;
    uint8_t buttons;
    uint16_t min_reads;
  } expected[] = {{8, 16, 1, 1},    {8, 16, 0, 1},    {0, 0, 2, 1}, {0, 0, 0, 1},
                  {632, 192, 1, 5}, {632, 192, 0, 1}, {72, 0, 0, 1}};
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_EQ(steps[i].events.size(), 1u);
    const InputEvent& e = steps[i].events[0];
    EXPECT_EQ(e.kind, Kind::Mouse) << i;
    EXPECT_EQ(e.mouse_x, expected[i].x) << i;
    EXPECT_EQ(e.mouse_y, expected[i].y) << i;
    EXPECT_EQ(e.buttons, expected[i].buttons) << i;
    // The read count is compared for presses only; a release or move may carry any value.
    if (e.buttons) {
      EXPECT_EQ(e.min_reads, expected[i].min_reads) << i;
    }
  }
  // Step 4 is the press of the hold, and lines count from 1.
  EXPECT_EQ(steps[4].line, 3);
}

TEST(HeadlessScript, DumpsAndQuit) {
  std::vector<ScriptStep> steps =
      Parse("screen s.txt attrs a.txt\n vga v.bin shot 'my shot.png'\nquit\nEnter");
  // Four dumps, the quit and the Enter behind it: quit does not end the parsing. Quotes let a path
  // contain a space.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].dump, DumpKind::Screen);
  EXPECT_EQ(steps[0].path, "s.txt");
  EXPECT_EQ(steps[1].dump, DumpKind::Attrs);
  EXPECT_EQ(steps[2].dump, DumpKind::Vga);
  EXPECT_EQ(steps[3].dump, DumpKind::Shot);
  EXPECT_EQ(steps[3].path, "my shot.png");
  EXPECT_EQ(steps[4].kind, ScriptStep::Kind::Quit);
  EXPECT_EQ(steps[4].line, 3);
}

TEST(HeadlessScript, ErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"Enter\n\nEntr", "s.txt:3: unknown token 'Entr'"},
      {"F11", "s.txt:1: unknown token 'F11'"},
      {"Ctrl-F0", "s.txt:1: unknown token 'Ctrl-F0'"},
      {"Shift-F11", "s.txt:1: unknown token 'Shift-F11'"},
      {"enter", "s.txt:1: unknown token 'enter'"},
      {"click 0 5", "s.txt:1: column 0 is out of range 1-80"},
      {"click 1 26", "s.txt:1: row 26 is out of range 1-25"},
      {"click 5\n3", "s.txt:1: 'click' needs a column and a row on the same line"},
      {"move a 5", "s.txt:1: bad number 'a' for column"},
      {"hold 1 1 0", "s.txt:1: count 0 is out of range 1-65535"},
      {"hold 1 1", "s.txt:1: 'hold' needs a column, a row and a count on the same line"},
      {"key:256", "s.txt:1: key byte 256 is out of range 0-255"},
      {"key:x", "s.txt:1: bad number 'x' for key byte"},
      {"key:0:", "s.txt:1: bad number '' for scan code"},
      {"  'abc", "s.txt:1: unterminated text $'\\'abc'"},
      {"'a'b", "s.txt:1: bad text $'\\'a\\'b'"},
      {"''", "s.txt:1: empty text ''"},
      {"'€'", "s.txt:1: character '€' (U+20AC) in $'\\'€\\'' is not in the code page"},
      {"'\xE2\x80\xAE'", "s.txt:1: character U+202E in $'\\'\\u202E\\'' is not in the code page"},
      {"'\t'", "s.txt:1: control character in text $'\\'\\t\\''"},
      {"'\xC3'", "s.txt:1: text $'\\'\\xc3\\'' is not valid UTF-8"},
      {"Enter+", "s.txt:1: missing key beside '+'"},
      {"Enter+click", "s.txt:1: 'click' cannot be joined with '+'"},
      {"screen", "s.txt:1: 'screen' needs a path on the same line"},
      {"shot ''", "s.txt:1: 'shot' needs a path"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.script), c.message) << c.script;
}

TEST(HeadlessScript, UnreadableScriptIsAnError) {
  test::ScratchDir dir;
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(LoadScript(dir / "none.txt", steps, error));
  EXPECT_EQ(error, "cannot read script " + (dir / "none.txt") + ": No such file or directory");
  // A folder can be opened but not read as a file, so this covers a failure other than a missing
  // path.
  EXPECT_FALSE(LoadScript(dir.path(), steps, error));
  EXPECT_EQ(error, "cannot read script " + dir.path() + ": Is a directory");
  dir.Write("ok.txt", "Enter\r\nEsc\r\n");  // CR LF line ends are fine
  EXPECT_TRUE(LoadScript(dir / "ok.txt", steps, error)) << error;
  // The vector has been through two failed loads, and still holds just the two keys of this
  // script.
  EXPECT_EQ(steps.size(), 2u);
}

}  // namespace
}  // namespace platform::headless
