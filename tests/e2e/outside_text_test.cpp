// Text from outside (a path, a script token, an option value, a character
// of a file) reaches the messages of the reader and the tools only quoted:
// a name that holds a terminal escape, a bell, a carriage return, a line
// end or a mark that reorders text cannot set a terminal's title, rewrite
// a line, forge one, or turn the message around.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"

namespace {

// Every byte below 20h but a line end, DEL, and the UTF-8 of the marks that
// turn text around: none may stand raw in a message.
std::string RawControlIn(std::string_view err) {
  for (size_t i = 0; i < err.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(err[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return "byte " + std::to_string(byte);
    std::string_view three = err.substr(i, 3);
    if (three == "\xE2\x80\xAE" || three == "\xE2\x80\x8F") return "a direction mark";
  }
  return "";
}

// Each line is one message of the program, under its own name: a line end
// in outside text can add no line that looks like another message.
void ExpectSafe(const test::RunResult& run, const std::string& what) {
  EXPECT_NE(run.exit_code, 0) << what;
  EXPECT_FALSE(run.err.empty()) << what;
  EXPECT_EQ(RawControlIn(run.err), "") << what << ": " << run.err;
  size_t start = 0;
  while (start < run.err.size()) {
    size_t end = run.err.find('\n', start);
    std::string line = run.err.substr(start, end - start);
    EXPECT_TRUE(line.rfind("zara10", 0) == 0 || line.rfind("usage: ", 0) == 0 ||
                line.rfind("  ", 0) == 0)
        << what << ": " << line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

const char* const kHostile[] = {
    "\x1b]0;PWNED\x07",  // sets a terminal's title
    "a\rb",              // rewrites the line
    "a\nzara10: ok",     // forges a line
    "evil\u202Etxt",     // turns the rest around
    "a\u200Fb",          // a right-to-left mark
};

TEST(OutsideText, EveryMessageSiteQuotesIt) {
  for (size_t i = 0; i < std::size(kHostile); ++i) {
    test::ScratchDir dir;
    const std::string h = kHostile[i];
    std::string reader = ZARA10_BINARY, tool = ZARA10_TOOL;
    std::string shown = "case " + std::to_string(i) + ": ";
    auto headless = [&](const std::string& script, std::vector<std::string> extra = {}) {
      dir.Write("s.txt", script);
      std::vector<std::string> argv = {reader, "--frontend=headless", "--issue=" + dir.path(),
                                       "--script=" + (dir / "s.txt")};
      argv.insert(argv.end(), extra.begin(), extra.end());
      return test::RunProgram(argv, "", dir.path());
    };
    ExpectSafe(test::RunProgram({reader, "--frontend=headless", "--script=" + (dir / h)}),
               shown + "script path");
    ExpectSafe(headless("Enter " + h + "x"), shown + "unknown token");
    ExpectSafe(headless("'" + h + "'"), shown + "character of a text");
    ExpectSafe(headless("'\xE2\x80\xAE'"), shown + "a mark as a character");
    ExpectSafe(headless("screen " + h + "/s.txt"), shown + "dump folder");
    ExpectSafe(test::RunProgram({reader, "--frontend=" + h}), shown + "--frontend");
    ExpectSafe(test::RunProgram({reader, "--" + h}), shown + "unknown option");
    ExpectSafe(test::RunProgram({reader, "--seed=" + h}), shown + "--seed");
    ExpectSafe(test::RunProgram({reader, "--issue=" + (dir / h)}), shown + "--issue");
    ExpectSafe(test::RunProgram({tool, h}), shown + "tool command");
    ExpectSafe(test::RunProgram({tool, "check", dir / h}), shown + "check");
    ExpectSafe(test::RunProgram({tool, "unpack", dir / h}), shown + "unpack");
    dir.Write("in.txt", "line " + h + "\xE2\x80\xAE\n");
    ExpectSafe(test::RunProgram({tool, "pack", dir / "in.txt", dir / "out.DAT"}),
               shown + "pack's character");
    dir.Write("not-a-folder", "");
    ExpectSafe(test::RunProgram({tool, "sample-pictures", dir / "not-a-folder"}),
               shown + "sample-pictures");
    setenv("SOURCE_DATE_EPOCH", h.c_str(), 1);
    ExpectSafe(test::RunProgram({tool, "export", "--epub", dir.path(), dir / "book.epub"}),
               shown + "SOURCE_DATE_EPOCH");
    unsetenv("SOURCE_DATE_EPOCH");
  }
}

// A seeded random command line of options and values made of any bytes:
// whatever the programs make of it, their standard error holds no raw
// control character.
TEST(OutsideText, AFuzzedCommandLinePrintsNoRawControl) {
  const std::vector<std::string> reader_options = {
      "--issue", "--frontend",   "--adapter", "--seed",          "--script",
      "--scale", "--cell-width", "--aspect",  "--term-graphics", "--printer-encoding",
      "--"};
  const std::vector<std::string> tool_commands = {"check",   "pack",    "unpack",  "pcx2png",
                                                  "png2pcx", "prn2txt", "nothing", ""};
  const std::string alphabet =
      std::string("\x1b\x07\r\n\t\x7f\x01 ab-=/'\\.\xC3\xA9\xC3") + "\xE2\x80\xAE\xE2\x80\x8F";
  std::mt19937 random(20240229);
  auto text = [&](size_t most) {
    std::string out;
    for (size_t n = random() % (most + 1); n > 0; --n) out += alphabet[random() % alphabet.size()];
    return out;
  };
  test::ScratchDir dir;
  for (int run = 0; run < 150; ++run) {
    std::vector<std::string> argv;
    if (run % 2 == 0) {
      argv = {ZARA10_BINARY};
      for (size_t n = 1 + random() % 3; n > 0; --n) {
        std::string option = reader_options[random() % reader_options.size()];
        argv.push_back(option + text(3) + (random() % 2 ? "=" : "") + text(6));
      }
      // Nothing of it may start a reader: it would wait for a script.
      argv.push_back("--frontend=headless");
    } else {
      argv = {ZARA10_TOOL, tool_commands[random() % tool_commands.size()]};
      for (size_t n = random() % 4; n > 0; --n) argv.push_back(dir / text(8));
    }
    test::RunResult result = test::RunProgram(argv, "", dir.path());
    std::string shown;
    for (const std::string& arg : argv) shown += "[" + arg + "]";
    EXPECT_EQ(RawControlIn(result.err), "") << shown << ": " << result.err;
  }
}

}  // namespace
