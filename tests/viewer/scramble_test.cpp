/*
 * Checks the scramble table from three sides: the fixed block from stored byte to shown code, the
 * reverse lookup, and the working copy made by FillScrambleTable.
 */
#include "viewer/scramble.h"

#include <gtest/gtest.h>

#include <set>

#include "viewer/article.h"

namespace {

TEST(ScrambleTable, EveryStoredByteShowsADifferentCode) {
  const auto& block = ScrambleBlock();
  std::set<int> shown(block.begin(), block.end());
  EXPECT_EQ(shown.size(), 256u);
  // Byte 0 reads the table's length byte.
  EXPECT_EQ(block[0], 255);
}

TEST(ScrambleTable, OnlyCodesZeroAndHouseCannotBeStored) {
  for (int code = 0; code < 256; ++code) {
    std::optional<uint8_t> stored = ScrambleCode(static_cast<uint8_t>(code));
    // The block is one-to-one, so the two codes without a stored byte are those that bytes 13 and
    // 26 would show.
    if (code == UnstorableCodeBlank || code == UnstorableCodeHouse) {
      EXPECT_FALSE(stored) << code;
      continue;
    }
    ASSERT_TRUE(stored) << code;
    // Line end and end of file would cut the stored line.
    EXPECT_NE(*stored, 13) << code;
    EXPECT_NE(*stored, 26) << code;
    EXPECT_EQ(ScrambleBlock()[*stored], code);
  }
}

TEST(ScrambleTable, WorkingCopyIsTheLengthByteAndTheEntries) {
  FillScrambleTable();
  EXPECT_EQ(ScrambleTable.Length, 255);
  for (int stored = 1; stored <= 255; ++stored) {
    // Chars begins at stored byte 1, so byte 10 is found at index 9.
    EXPECT_EQ(ScrambleTable.Chars[stored - 1], ScrambleBlock()[stored]) << stored;
  }
}

}  // namespace
