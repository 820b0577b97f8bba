// Loading article files into the line list, on a machine of our own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/fake_frontend.h"
#include "support/harness.h"
#include "viewer/article.h"
#include "viewer/scramble.h"

namespace {

// Builds the file form of a shown line: the characters are taken last to first and each becomes
// its stored byte, so "ab" is held as the byte for b, then the byte for a. Use only characters
// that have a stored byte, because the optional is dereferenced without a check.
std::string Stored(const std::string& shown) {
  std::string stored;
  for (size_t i = shown.size(); i-- > 0;) stored.push_back(char(*ScrambleCode(uint8_t(shown[i]))));
  return stored;
}

class ArticleLoad : public ::testing::Test {
 protected:
  ArticleLoad() : machine_(Options()) { FillScrambleTable(); }
  // The article list is global, so it is released here, while machine_ still exists and before the
  // next test starts.
  ~ArticleLoad() override { FreeArticle(); }

  platform::MachineOptions Options() {
    platform::MachineOptions options;
    options.issue_dir = issue_.path();
    return options;
  }

  std::vector<std::string> Load(const std::string& bytes) {
    issue_.Write("DAT/A.DAT", bytes);
    return LoadLines("DAT\\A.DAT");
  }

  std::vector<std::string> LoadLines(const std::string& dos_path) {
    // Drops the list of the previous call, so that one test can load several files in turn.
    FreeArticle();
    CountedString<255> path;
    path.Assign(dos_path);
    LoadArticle(path);
    std::vector<std::string> lines;
    for (ArticleLine* line = ArticleList.Head; line != nullptr; line = line->Next) {
      lines.emplace_back(line->Text.View());
      if (line->Next == nullptr) {
        // The last node reached through Next must be the recorded tail.
        EXPECT_EQ(line, ArticleList.Tail);
      }
    }
    EXPECT_EQ(int(lines.size()), ArticleList.LineCount);
    return lines;
  }

  // Must stay declared before machine_: Options() reads this folder's path while machine_ is being
  // constructed.
  test::ScratchDir issue_;
  test::FakeMachine machine_;
};

using Lines = std::vector<std::string>;

// A line end closes a line rather than opening another, so two bare line ends give two empty
// lines, not three. A lone carriage return is enough, byte 26 ends the file and hides what
// follows, and a file without content still yields one empty line.
TEST_F(ArticleLoad, LineEndsAndEndOfFile) {
  const std::string a = Stored("first"), b = Stored("second");
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {""}},
      {a + "\r\n" + b + "\r\n", {"first", "second"}},
      {a + "\r\n" + b, {"first", "second"}},
      {a + "\r" + b + "\r", {"first", "second"}},
      {a + "\r\n\x1a" + b + "\r\n", {"first"}},
      {"\r\n\r\n", {"", ""}},
      {"\x1a", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

// Neither a missing file nor a path that climbs out of the issue folder may leave an I/O error
// pending for later code.
TEST_F(ArticleLoad, MissingFileIsOneEmptyLineAndLeavesNoError) {
  EXPECT_EQ(LoadLines("DAT\\NONE.DAT"), Lines{""});
  EXPECT_EQ(LoadLines("..\\ESCAPE.DAT"), Lines{""});
  EXPECT_EQ(platform::TakeIoResult(), 0);
}

// The count stops at 32767, the largest signed 16-bit value. Of the 32800 lines written the last
// 33 are dropped, and as each line holds its own number, a wrong lookup shows at once.
TEST_F(ArticleLoad, CutAtTheWidthOfTheLineCount) {
  std::string bytes;
  for (int i = 1; i <= 32800; ++i) bytes += Stored(std::to_string(i)) + "\r\n";
  Lines lines = Load(bytes);
  ASSERT_EQ(ArticleList.LineCount, 32767);
  EXPECT_EQ(lines.back(), "32767");
  EXPECT_EQ(platform::TakeIoResult(), 0);
  // Any line is found as stepping from the first would find it.
  for (int32_t number : {1, 2, 255, 256, 257, 258, 512, 513, 20000, 32766, 32767}) {
    EXPECT_EQ(ArticleLineAt(number)->Text.View(), std::to_string(number));
  }
  // Numbers outside the list are clamped: past the end gives the tail, zero and below the head.
  EXPECT_EQ(ArticleLineAt(40000), ArticleList.Tail);
  EXPECT_EQ(ArticleLineAt(0), ArticleList.Head);
  EXPECT_EQ(ArticleLineAt(-7), ArticleList.Head);
}

TEST_F(ArticleLoad, FreeLeavesTheBlankLine) {
  if (BlankLine == nullptr) AllocateBlankLine();  // once, as at start-up
  ArticleLine* blank = BlankLine;
  Load(Stored("x") + "\r\n");
  FreeArticle();
  EXPECT_EQ(ArticleList.Head, nullptr);
  EXPECT_EQ(ArticleList.LineCount, 0);
  // The same pointer must survive, since the blank line is shared and is not part of the article
  // being freed.
  ASSERT_EQ(BlankLine, blank);
  EXPECT_EQ(BlankLine->Text.View(), std::string(80, ' '));
  EXPECT_EQ(BlankLine->Next, nullptr);
}

}  // namespace
