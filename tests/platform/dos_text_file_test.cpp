/*
 * Checks how a text file is split into lines, where it ends and how a failed open looks to the
 * caller. The tests write raw bytes into a scratch issue directory, start a machine on it and read
 * the file back through one shared loop, which also hands out the result of the open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/fake_frontend.h"
#include "support/harness.h"

namespace {

// Reads a text file as a loader does: lines until the end of the file.
std::vector<std::string> ReadLines(const std::string& dos_path, uint16_t& open_result) {
  platform::DosTextFile file;
  platform::TextOpen(file, dos_path);
  open_result = platform::TakeIoResult();
  std::vector<std::string> lines;
  // The loop also runs after a failed open, so the end of the file must be reported then as well.
  // The cap of 100 lines stops a reader that never reaches the end from hanging the test.
  while (!platform::TextEof(file) && lines.size() < 100) {
    uint8_t line[255];
    uint8_t length = 0;
    platform::TextReadLine(file, line, length);
    lines.emplace_back(reinterpret_cast<char*>(line), length);
  }
  // Only an opened file is closed; the result is then taken regardless, so that nothing pending
  // reaches the next I/O check.
  if (open_result == 0) platform::TextClose(file);
  platform::TakeIoResult();
  return lines;
}

TEST(DosTextFile, LineEndsAndTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Longer than the 255 bytes a line can hold: the last 45 are dropped, and the next read starts
  // after the CR LF, not inside the rest.
  const std::string long_line(300, 'a');
  const Case cases[] = {
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
      {"no end at the end", "one\r\ntwo", {"one", "two"}},
      {"lone cr", "one\rtwo\r", {"one", "two"}},
      {"lf inside a line", "one\ntwo\r\nthree", {"one\ntwo", "three"}},
      {"empty line", "\r\n\r\nx", {"", "", "x"}},
      {"ctrl-z ends the file", "one\r\ntwo\x1Ahidden\r\nmore\r\n", {"one", "two"}},
      {"ctrl-z at a line start", "one\r\n\x1A\r\nhidden", {"one"}},
      {"300-byte line", long_line + "\r\nnext", {std::string(255, 'a'), "next"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    test::ScratchDir issue;
    issue.Write("DAT/T.DAT", c.bytes);
    platform::MachineOptions options;
    options.issue_dir = issue.path();
    test::FakeMachine machine(options);
    // Starts at a value other than 0, so the 0 expected below has to come from the open.
    uint16_t open_result = 99;
    EXPECT_EQ(ReadLines("DAT\\T.DAT", open_result), c.lines) << c.name;
    EXPECT_EQ(open_result, 0) << c.name;
  }
}

TEST(DosTextFile, MissingFileGivesFileNotFoundAndNoLines) {
  test::ScratchDir issue;
  issue.Write("DAT/OTHER.DAT", "x");
  platform::MachineOptions options;
  options.issue_dir = issue.path();
  test::FakeMachine machine(options);
  uint16_t open_result = 0;
  EXPECT_TRUE(ReadLines("DAT\\NONE.DAT", open_result).empty());
  EXPECT_EQ(open_result, platform::kFileNotFound);
}

TEST(DosTextFile, LinesSpanningTheReadBuffer) {
  // A CR at the end of one buffer fill and its LF at the start of the next
  // still make one line end.
  std::string bytes(4095, 'b');
  // The CR is byte 4096 of the file and the LF byte 4097.
  bytes += "\r\nafter\r\n";
  test::ScratchDir issue;
  issue.Write("DAT/T.DAT", bytes);
  platform::MachineOptions options;
  options.issue_dir = issue.path();
  test::FakeMachine machine(options);
  uint16_t open_result = 0;
  std::vector<std::string> lines = ReadLines("DAT\\T.DAT", open_result);
  ASSERT_EQ(lines.size(), 2u);
  // An LF on its own is line data, so one left over from the split pair would make this "\nafter".
  EXPECT_EQ(lines[1], "after");
}

}  // namespace
