/*
 * Checks the painter by its effect: the bytes it emits are fed to a model terminal, whose cells
 * are then compared with the grid that was painted. A painter carries what it has already sent
 * from one Paint to the next, so each test keeps one painter and feeds its model all output in
 * order. Some tests also look into the bytes themselves, to see that scrolling was used or that
 * little was sent. The last test leaves the painter out and checks how monochrome attributes
 * become cell styles.
 */
#include "terminal/cell_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frontends/cell_look.h"
#include "platform/codepage.h"
#include "terminal/model_terminal.h"

namespace platform::terminal {
namespace {

using test::ModelTerminal;

// The first cell where the model differs from the grid, or "".
std::string Mismatch(const ModelTerminal& terminal, const CellGrid& grid, int top, int left) {
  for (int i = 0; i < kGridColumns * kGridRows; ++i) {
    const PaintCell& want = grid[i];
    // top and left are the zero-based place of the grid's first cell in the terminal. The result
    // counts from 1 within the grid: index 600 is reported as "cell 8,41".
    const ModelTerminal::Cell& got = terminal.At(top + i / kGridColumns, left + i % kGridColumns);
    // A hidden cell must look like a plain blank with colours 0 on 0, whatever its code and other
    // style bits say.
    bool hidden = want.style & kStyleHidden;
    char32_t glyph = hidden ? U' ' : CodePageGlyph(want.code);
    int foreground = hidden ? 0 : StyleForeground(want.style);
    int background = hidden ? 0 : StyleBackground(want.style);
    bool blink = !hidden && (want.style & kStyleBlink);
    bool underline = !hidden && (want.style & kStyleUnderline);
    if (got.glyph != glyph || got.foreground != foreground || got.background != background ||
        got.blink != blink || got.underline != underline) {
      return "cell " + std::to_string(i / kGridColumns + 1) + "," +
             std::to_string(i % kGridColumns + 1);
    }
  }
  return "";
}

TEST(CellPainter, EveryCodeGoesOutAsItsGlyph) {
  CellGrid grid;
  for (int i = 0; i < 256; ++i) grid[i] = {static_cast<uint8_t>(i), 0x07};
  // The second block of 256 cells keeps the letter fixed and runs through the styles 0 to 255.
  for (int i = 256; i < 512; ++i) grid[i] = {'A', static_cast<CellStyle>(i - 256)};
  grid[600] = {7, kStyleHidden};  // the bell's code, hidden: a blank
  CellPainter painter;
  painter.Place(0, 0, 25, 80);
  std::string out;
  painter.Paint(grid, out);
  ModelTerminal terminal(25, 80);
  terminal.Feed(out);
  EXPECT_EQ(terminal.faults(), "");
  EXPECT_EQ(Mismatch(terminal, grid, 0, 0), "");

  std::string again;
  painter.Paint(grid, again);
  EXPECT_EQ(again, "") << "an unchanged screen costs nothing";
}

// Random edits and scrolled bands, painted one after another into a larger
// terminal with the grid in its middle: the terminal always ends up showing
// exactly the grid.
TEST(CellPainter, TerminalAlwaysShowsTheGrid) {
  // The fixed seed makes each run repeat the same edits, so a step number in a failure message can
  // be reproduced.
  std::mt19937 random(12345);
  auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  for (bool scroll_region : {true, false}) {
    PainterCaps caps;
    caps.scroll_region = scroll_region;
    CellPainter painter(caps);
    // The 25 by 80 grid covers terminal rows 2-26 and columns 10-89, counted from 0, which leaves
    // a margin on all sides.
    painter.Place(2, 10, 30, 100);
    ModelTerminal terminal(30, 100);
    CellGrid grid;
    for (PaintCell& cell : grid) cell = {static_cast<uint8_t>(pick(256)), 0x07};
    int scrolls = 0;
    for (int step = 0; step < 300; ++step) {
      // Kind 2 leaves the grid as it is, so those steps only move or hide the cursor.
      int kind = pick(3);
      if (kind == 0) {
        for (int k = pick(40); k > 0; --k) {
          grid[pick(2000)] = {static_cast<uint8_t>(pick(256)), static_cast<CellStyle>(pick(1024))};
        }
      } else if (kind == 1) {  // a band moves by a few lines; new lines come in
        // The band starts in rows 0-9 and ends in rows 14-24. A positive shift moves text up: with
        // first 3, last 20 and shift 2, row 3 takes old row 5, and rows 19 and 20 get random
        // codes.
        int first = pick(10), last = 14 + pick(11), shift = pick(5) - 2;
        if (shift == 0) shift = 1;
        // Rows are read from a copy, because with a negative shift the source row has already been
        // overwritten.
        CellGrid before = grid;
        for (int row = first; row <= last; ++row) {
          int from = row + shift;
          for (int c = 0; c < kGridColumns; ++c) {
            grid[row * kGridColumns + c] = from >= first && from <= last
                                               ? before[from * kGridColumns + c]
                                               : PaintCell{static_cast<uint8_t>(pick(256)), 0x1E};
          }
        }
      }
      std::string out;
      painter.Paint(grid, out);
      // The cursor ends up somewhere else after each step, so the next Paint cannot rely on where
      // its own output stopped.
      painter.PlaceCursor(step % 2 == 0, pick(25), pick(80), out);
      // Resetting the margins to all 30 rows is taken as the sign of a scroll; a step counts once,
      // however often it occurs.
      if (out.find("\x1b[1;30r") != std::string::npos) {
        ++scrolls;
      }
      terminal.Feed(out);
      ASSERT_EQ(terminal.faults(), "") << "step " << step;
      ASSERT_EQ(Mismatch(terminal, grid, 2, 10), "") << "step " << step;
    }
    if (scroll_region) {
      EXPECT_GT(scrolls, 20) << "moved bands are scrolled, not redrawn";
    } else {
      EXPECT_EQ(scrolls, 0);
    }
  }
}

// An article moved by one line: the band scrolls and only the new line and
// the status line are drawn.
TEST(CellPainter, OneLineScrollCostsAFractionOfARepaint) {
  CellGrid grid;
  auto text_line = [](int n, int column) {
    // The text has 56 characters and each line starts 7 further on, so neighbouring lines differ
    // and the pattern repeats after 8 lines.
    return static_cast<uint8_t>(
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit "[(n * 7 + column) % 56]);
  };
  auto fill = [&](int first_line) {
    for (int row = 1; row < 24; ++row) {
      for (int c = 0; c < kGridColumns; ++c) {
        // Text and style depend on row and first_line only through their sum. Row r after fill(2)
        // therefore equals row r + 1 after fill(1), a true scroll by one line in which only row 23
        // is new.
        grid[row * kGridColumns + c] = {text_line(first_line + row, c),
                                        static_cast<CellStyle>(2 + (c + row + first_line) % 13)};
      }
    }
    for (int c = 0; c < kGridColumns; ++c) grid[24 * kGridColumns + c] = {'0', 0x70};
    // Of the status line only this digit changes, from '1' to '2', and it lies outside the
    // scrolled band.
    grid[24 * kGridColumns + 5].code = static_cast<uint8_t>('0' + first_line % 10);
  };
  CellPainter painter;
  painter.Place(0, 0, 25, 80);
  fill(1);
  std::string full;
  painter.Paint(grid, full);
  fill(2);
  std::string down;
  painter.Paint(grid, down);
  // The escape sequence counts rows from 1, so grid rows 1-23 appear as 2-24.
  EXPECT_NE(down.find("\x1b[2;24r"), std::string::npos) << "rows 2-24 scroll as one";
  EXPECT_LT(down.size() * 4, full.size());
  ModelTerminal terminal(25, 80);
  terminal.Feed(full + down);
  EXPECT_EQ(Mismatch(terminal, grid, 0, 0), "");
}

// A terminal that draws box lines and accented letters two columns wide
// covers their right neighbour, but every other cell stays in its column.
TEST(CellPainter, WideDrawnGlyphsDoNotShiftTheRow) {
  CellGrid grid;
  const std::string row = "\xC9\xCD\xCDMenu\xCD\xBB \x82l\x93 sz\x94veg \xB0\xB1\xB2 ok";
  for (size_t i = 0; i < row.size(); ++i) grid[80 + i] = {static_cast<uint8_t>(row[i]), 0x1F};
  CellPainter painter;
  painter.Place(0, 0, 25, 80);
  std::string out;
  painter.Paint(grid, out);
  ModelTerminal terminal(25, 80, true);
  terminal.Feed(out);
  for (size_t i = 0; i < row.size(); ++i) {
    auto code = static_cast<uint8_t>(row[i]);
    // Codes from 0x80 up may be drawn wide and are not compared. The plain letter after one still
    // is: the 'l' behind 0x82 must stand in column 11, counted from 0.
    if (code >= 0x80) continue;
    EXPECT_EQ(terminal.At(1, static_cast<int>(i)).glyph, static_cast<char32_t>(code))
        << "column " << i + 1;
  }
}

TEST(CellStyle, MonochromeAdapterDecodesAttributes) {
  struct Case {
    uint8_t attribute;
    CellStyle style;
  };
  const Case cases[] = {
      {0x07, 0x07},                    // normal
      {0x0F, 0x0F},                    // bright
      {0x01, 0x07 | kStyleUnderline},  // underline
      {0x09, 0x0F | kStyleUnderline},  // bright underline
      {0x70, 0x70},                    // inverse
      {0xF0, 0x70 | kStyleBlink},      // blinking inverse
      {0x87, 0x07 | kStyleBlink},      // blinking
      {0x00, kStyleHidden},            // hidden
      {0x08, kStyleHidden},            // hidden, bright bit or not
      {0x1E, 0x0F},                    // colours mean nothing here
  };
  for (const Case& c : cases) {
    // In 0x87 the top bit gives the blink and 0x07 remains; in 0x1E the background is dropped and
    // the bright bit leaves 0x0F.
    EXPECT_EQ(StyleOf(AttributeLook(' ', c.attribute, true)), c.style)
        << std::hex << int(c.attribute);
  }
}

}  // namespace
}  // namespace platform::terminal
