/*
 * Draws the title bar, backdrop, highlight and cursor on an emulated machine and checks the result
 * by reading characters and attributes back from text memory. The ScreenTest fixture sets the
 * colour defaults first; each test then changes the shared globals it needs, such as AttrTable,
 * BackdropKind or HighlightMask, before it calls the drawing code, which takes its settings from
 * them. Rows and columns count from 1, and Snapshot compares the whole 80 by 25 colour screen
 * where nothing may change.
 */
#include "screen/frame.h"

#include "platform/bios_video.h"
#include "platform/machine.h"
#include "screen/screen_fixture.h"
#include "screen/text_screen.h"

namespace {

using test::ScreenTest;

TEST_F(ScreenTest, TitleBarIsTheCentredCaptionInBarAttr) {
  AttrTable[BarAttr] = 0x4E;
  DrawTitleBar();
  // The caption has 14 characters, so (80 - 14) / 2 = 33 blanks stand on each side and it fills
  // columns 34 to 47.
  EXPECT_EQ(RowText(1), std::string(33, ' ') + "Kvarn Ultra X." + std::string(33, ' '));
  EXPECT_EQ(RowText(1, 34, 47), "Kvarn Ultra X.");
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(1, column), 0x4E) << column;
  EXPECT_EQ(CharAt(2, 1), ' ');  // nothing below row 1 is touched
  EXPECT_EQ(AttrAt(2, 1), 0x07);
}

TEST_F(ScreenTest, TitleBarWithTitleEndsTheTitleInColumn79) {
  CountedString<60> title;
  // Sixty characters fill the string to its capacity, and the closing Z shows that the last one is
  // kept. Columns 20 to 79 hold exactly 60 cells, which leaves four blanks after the caption.
  title.Assign(std::string(59, 'a') + "Z");
  DrawTitleBarWithTitle(title);
  EXPECT_EQ(RowText(1, 1, 15), " Kvarn Ultra X.");
  EXPECT_EQ(RowText(1, 16, 19), "    ");
  EXPECT_EQ(RowText(1, 20, 79), title.View());
  EXPECT_EQ(CharAt(1, 80), ' ');
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(1, column), 11) << column;

  // The bar is drawn over the long title, so this also proves that the old text is blanked: 15
  // characters of caption and 65 blanks make 80.
  title.Assign("");
  DrawTitleBarWithTitle(title);
  EXPECT_EQ(RowText(1), " Kvarn Ultra X." + std::string(65, ' '));
}

TEST_F(ScreenTest, CaptionBackdropRunsOnAcrossRows) {
  BackdropKind = 1;
  AttrTable[BarAttr] = 0x4F;  // no caption character may use it
  DrawBackdrop();
  const std::string unit = "Kvarn Ultra X.   ";
  size_t next = 0;
  for (int row = 2; row <= 25; ++row) {
    // The index into the 17-character unit is not reset at a row's end, so the text flows on from
    // column 80 to column 1 of the next row.
    for (int column = 1; column <= 80; ++column, next = (next + 1) % unit.size()) {
      ASSERT_EQ(CharAt(row, column), unit[next]) << row << "," << column;
    }
  }
  // Row 2 takes 80 characters, four whole units (68) and 12 more, so row 3 starts at index 12 of
  // the unit, the X.
  EXPECT_EQ(RowText(2, 1, 14), "Kvarn Ultra X.");
  EXPECT_EQ(CharAt(3, 1), 'X');
  struct Case {
    char ch;
    int attr;
  };
  // Colour defaults: capitals 3, lower case 11, full stop 10, blank 11.
  const Case cases[] = {{'K', 3}, {'U', 3}, {'X', 3}, {'v', 11}, {'a', 11}, {'.', 10}, {' ', 11}};
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      for (const Case& c : cases) {
        if (CharAt(row, column) == c.ch) {
          EXPECT_EQ(AttrAt(row, column), c.attr) << c.ch;
        }
      }
      EXPECT_NE(AttrAt(row, column), 0x4F);
    }
  }
  EXPECT_EQ(CharAt(1, 1), ' ');  // row 1 is not part of the backdrop
}

TEST_F(ScreenTest, PatternBackdropAndUnknownKind) {
  BackdropKind = 2;
  DrawBackdrop();
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(CharAt(row, column), 176);
      ASSERT_EQ(AttrAt(row, column), 9);
    }
  }
  // The pattern is still on the screen, so an unknown kind must neither clear it nor draw over it.
  std::string before = Snapshot();
  BackdropKind = 3;
  DrawBackdrop();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, HighlightXorsTheBackgroundAndUndoesItself) {
  for (int column = 1; column <= 80; ++column) {
    PutChar(5, column, column % 2 ? 'a' : 0);
    // Each cell's attribute is its own column number, so a change to a wrong cell shows up.
    PutAttr(5, column, static_cast<uint8_t>(column));
  }
  PutChar(5, 12, 255);
  const std::string before = Snapshot();
  HighlightMask = 0x35;  // only the low nibble counts
  ToggleHighlight(10, 5, 20);
  for (int column = 1; column <= 80; ++column) {
    // The low nibble 5 moves to the background half as 0x50: column 10 goes from 0x0A to 0x5A and
    // its foreground stays.
    int expected = column >= 10 && column <= 20 ? column ^ 0x50 : column;
    EXPECT_EQ(AttrAt(5, column), expected) << column;
  }
  ToggleHighlight(10, 5, 20);
  EXPECT_EQ(Snapshot(), before);
  // A range whose first column lies right of its last changes nothing; the ends are not swapped.
  ToggleHighlight(20, 5, 10);
  EXPECT_EQ(Snapshot(), before);
  HighlightMask = 0;
  ToggleHighlight(1, 5, 80);
  EXPECT_EQ(Snapshot(), before);

  // Monochrome: letters keep their attribute, blanks (0 and 255) change.
  DisplayScheme = 1;
  HighlightMask = 7;
  ToggleHighlight(10, 5, 20);
  for (int column = 10; column <= 20; ++column) {
    bool blank = CharAt(5, column) == 0 || CharAt(5, column) == 255;
    EXPECT_EQ(AttrAt(5, column), blank ? column ^ 0x70 : column) << column;
  }
  // Column 12 holds 255, the other blank code, and goes from 0x0C to 0x7C.
  EXPECT_EQ(AttrAt(5, 12), 12 ^ 0x70);
}

TEST_F(ScreenTest, MonochromeSegmentGetsTheWrites) {
  ScreenSegment = 2;
  DrawTitleBar();
  EXPECT_EQ(CharAt(1, 34, platform::kMonoTextSegment), 'K');
  // The same cell in colour memory stays blank, so the bar went to one segment only.
  EXPECT_EQ(CharAt(1, 34), ' ');
  ScreenSegment = 7;  // anything but 1 is the monochrome memory
  EXPECT_EQ(TextSegment(), platform::kMonoTextSegment);
}

TEST_F(ScreenTest, CursorHideAndShowKeepTheShape) {
  platform::SetCursorShape(0x0B, 0x0C);
  HideCursor();
  // Hiding sets bit 5 of the start line, 0x0B to 0x2B, and leaves the rest, so showing can get the
  // shape back by clearing bits.
  EXPECT_EQ(platform::ReadCursorShape().start, 0x2B);
  EXPECT_EQ(platform::ReadCursorShape().end, 0x0C);
  ShowCursor();
  EXPECT_EQ(platform::ReadCursorShape().start, 0x0B);
  EXPECT_EQ(platform::ReadCursorShape().end, 0x0C);
  platform::SetCursorShape(0xE6, 0x07);
  ShowCursor();
  EXPECT_EQ(platform::ReadCursorShape().start, 0x06);  // bits 5 to 7 cleared
}

// Drawing with a mouse hides the pointer and shows it again: the driver's
// pointer is visible again afterwards.
TEST_F(ScreenTest, DrawingBracketsThePointer) {
  MouseInit();
  ASSERT_TRUE(MousePresent);
  MouseShow();
  DrawTitleBar();
  DrawBackdrop();
  DrawTitleBarWithTitle(CountedString<60>{});
  ToggleHighlight(1, 3, 5);
  platform::PresentIfChanged();
  EXPECT_TRUE(machine_.record->shown.state.pointer_visible);
  MousePresent = false;
}

}  // namespace
