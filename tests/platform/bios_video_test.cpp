// The cursor shape services: what 03h answers, and which scan lines of the
// 16-line cell a 01h call's values show through the VGA's cursor emulation.
#include <gtest/gtest.h>

#include <string>

#include "frontends/cell_look.h"
#include "platform/bios_video.h"
#include "platform/fake_frontend.h"

namespace {

using platform::CursorShape;
using platform::EmulatedCursor;

// The rows of a 16-line cell that a 01h call shows: '#' cursor, '.' not.
std::string RowsShown(int start, int end) {
  CursorShape lines = EmulatedCursor({static_cast<uint8_t>(start), static_cast<uint8_t>(end)});
  platform::DisplayState display;
  display.cursor_start = lines.start;
  display.cursor_end = lines.end;
  platform::CursorLook cursor = platform::CursorOf(display);
  std::string rows(16, '.');
  if (cursor.shown) {
    for (int row = cursor.first; row <= cursor.last; ++row) rows[row] = '#';
  }
  return rows;
}

TEST(BiosVideo, CgaCursorValuesShowAsTheVgaEmulatesThem) {
  // Every pair with the end in the CGA's eight lines, written out row by row.
  struct Case {
    int start, end;
    const char* rows;
  } cases[] = {
      // Ending in the top half: the lines as given.
      {0, 0, "#..............."},
      {0, 1, "##.............."},
      {0, 2, "###............."},
      {0, 3, "####............"},
      {1, 1, ".#.............."},
      {1, 2, ".##............."},
      {1, 3, ".###............"},
      {2, 2, "..#............."},
      {2, 3, "..##............"},
      {3, 3, "...#............"},
      // Up to three lines reaching into the lower half: an underline ending
      // on line 14, as high as asked.
      {2, 4, "............###."},
      {3, 4, ".............##."},
      {4, 4, "..............#."},
      {3, 5, "............###."},
      {4, 5, ".............##."},
      {5, 5, "..............#."},
      {4, 6, "............###."},
      {5, 6, ".............##."},
      {6, 6, "..............#."},
      {5, 7, "............###."},
      {6, 7, ".............##."},  // the mode set's default
      {7, 7, "..............#."},
      // Taller, from the top three lines: a block to the cell's bottom.
      {0, 4, "################"},
      {1, 4, ".###############"},
      {0, 5, "################"},
      {1, 5, ".###############"},
      {2, 5, "..##############"},
      {0, 6, "################"},
      {1, 6, ".###############"},
      {2, 6, "..##############"},
      {0, 7, "################"},
      {1, 7, ".###############"},
      {2, 7, "..##############"},
      // Taller, starting lower: the lower half.
      {3, 6, "........########"},
      {3, 7, "........########"},
      {4, 7, "........########"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsShown(c.start, c.end), c.rows) << c.start << "," << c.end;
  }
}

TEST(BiosVideo, OtherPairsOfZeroToFifteenShowTheirLinesOrNothing) {
  for (int start = 0; start < 16; ++start) {
    for (int end = 0; end < 16; ++end) {
      if (end <= 7 && start <= end) continue;  // the emulated pairs above
      std::string expected(16, '.');
      // A start above the end shows no cursor on a VGA; lines 8-15 in the
      // end are already those of the 16-line cell.
      for (int row = start; row <= end; ++row) expected[row] = '#';
      EXPECT_EQ(RowsShown(start, end), expected) << start << "," << end;
    }
  }
}

TEST(BiosVideo, ServiceThreeAnswersWhatWasSetAndHiddenStaysHidden) {
  test::FakeMachine machine;
  platform::SetVideoMode(platform::kTextMode);
  EXPECT_EQ(platform::ReadCursorShape().start, 6);
  EXPECT_EQ(platform::ReadCursorShape().end, 7);
  EXPECT_EQ(platform::DisplayedCursor().start, 13);
  EXPECT_EQ(platform::DisplayedCursor().end, 14);
  // The reader hides the cursor by setting bit 5 of what 03h gave it.
  platform::SetCursorShape(0x26, 0x07);
  EXPECT_EQ(platform::ReadCursorShape().start, 0x26);
  EXPECT_EQ(platform::DisplayedCursor().start, 0x2D);
  EXPECT_EQ(platform::DisplayedCursor().end, 14);
  platform::DisplayState display;
  display.cursor_start = platform::DisplayedCursor().start;
  display.cursor_end = platform::DisplayedCursor().end;
  EXPECT_FALSE(platform::CursorOf(display).shown);
  platform::SetCursorShape(0x06, 0x07);
  EXPECT_EQ(platform::ReadCursorShape().start, 6);
}

}  // namespace
