// Article files as the loader reads them: line ends, end of file, long
// lines and the stored bytes that need care.
#include <gtest/gtest.h>

#include <string>

#include "e2e/viewer_fixture.h"

namespace {

using namespace viewer_test;

std::string Cycle(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text.push_back("abcdefghijklmnopqrstuvwxyz0123456789"[i % 36]);
  return text;
}

TEST(ViewerDescramble, LongLinesStoredZeroLoneLineFeedAndEndOfFile) {
  const std::string s100 = Cycle(100), s300 = Cycle(300);
  std::string with_lf = Issue::Stored("xy");
  with_lf.insert(with_lf.begin() + 1, '\n');         // between the stored y and x
  std::string file = Issue::Stored(s100) + "\r\n" +  // CR LF
                     Issue::Stored(s300) + "\r" +    // CR alone
                     Issue::Stored(
                         "a\xFF"
                         "b") +
                     "\r\n" + with_lf + "\r\n" + "\x1a" + Issue::Stored("behind the end") + "\r\n";
  Issue issue;
  issue.Write("DAT/BEVEZET.DAT", file);
  issue.Run("Enter screen s.txt");
  auto screen = issue.Screen("s.txt");
  ASSERT_EQ(screen.size(), 25u);
  // 100 stored bytes: the first 80 shown characters (stored 100 down to 21).
  EXPECT_EQ(screen[1], s100.substr(0, 80));
  // 300 stored bytes: only 255 are read, so the row starts at shown
  // character 46 (stored 255 down to 176); the next line is unharmed.
  EXPECT_EQ(screen[2], s300.substr(45, 80));
  // Stored byte 0 reads the table's length byte, code 255.
  EXPECT_EQ(screen[3], Row("a\xC2\xA0"
                           "b"));
  std::string lf_glyph;
  platform::AppendUtf8(lf_glyph, platform::CodePageGlyph(ScrambleBlock()[10]));
  EXPECT_EQ(screen[4], Row("x" + lf_glyph + "y"));
  for (int row = 6; row <= 24; ++row) EXPECT_EQ(screen[row - 1], Row("")) << row;
  EXPECT_EQ(screen[24], StatusLine("   1", "100"));
}

}  // namespace
