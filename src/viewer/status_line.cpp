/*
 * Draws the viewer's bottom bar by appending labels and gaps to ScratchLine from left to right,
 * then copying its 80 cells to row 25. DrawPosition overwrites two blank fields in that bar, so it
 * has to follow a full redraw. Both hide a present mouse pointer while they write.
 */
#include "viewer/status_line.h"

#include <string_view>

#include "common/appearance.h"
#include "mouse/mouse.h"
#include "screen/text_screen.h"
#include "viewer/article.h"

namespace {

constexpr int kStatusRow = 25;
constexpr int kLineFieldColumn = 64;
constexpr int kLineFieldWidth = 4;
constexpr int kPercentFieldColumn = 74;
constexpr int kPercentFieldWidth = 3;

void Put(std::string_view text) {
  for (char ch : text) ScratchLine.Append(static_cast<uint8_t>(ch));
}

void PutRepeated(uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) ScratchLine.Append(ch);
}

void WriteField(int column, const char* field, int width) {
  for (int i = 0; i < width; ++i) PutAttr(kStatusRow, column + i, AttrTable[BarAttr]);
  for (int i = 0; i < width; ++i) PutChar(kStatusRow, column + i, static_cast<uint8_t>(field[i]));
}

}  // namespace

void DrawStatusLine(uint8_t has_picture) {
  if (MousePresent) MouseHide();
  // The labels double as the viewer's mouse zones, so their columns are fixed.
  ScratchLine.Length = 0;
  // Three blanks put the first arrows at columns 4 to 9; a change in any width here shifts every
  // label after it.
  Put("   ");
  PutRepeated(24, 6);
  Put("      ");
  PutRepeated(25, 6);
  Put("      ");
  PutRepeated(24, 2);
  Put("    ");
  PutRepeated(25, 2);
  Put("    ");
  Put("Vissza");
  if (has_picture != 0) {
    Put("    ");
    ScratchLine.Append(174);
    Put("K\x82p");
    ScratchLine.Append(175);
    Put("    ");
  } else {
    // As wide as the picture branch, 4 + 1 + 3 + 1 + 4 = 13, so "Sor:" starts at column 59 either
    // way.
    PutRepeated(' ', 13);
  }
  Put("Sor:     ");
  Put("      ");
  // Columns 74 to 78: three for the percentage, one blank, then the sign.
  Put("    %");
  // Fills the line up to the 80 characters that the copy loop reads.
  Put("  ");
  for (int column = 1; column <= 80; ++column) PutAttr(kStatusRow, column, AttrTable[BarAttr]);
  for (int column = 1; column <= 80; ++column) {
    PutChar(kStatusRow, column, ScratchLine.Chars[column - 1]);
  }
  if (MousePresent) MouseShow();
}

void DrawPosition(int16_t top_line) {
  char line_field[kLineFieldWidth];
  char percent_field[kPercentFieldWidth];
  RightAligned(top_line, line_field, kLineFieldWidth);
  RightAligned(PositionPercent(top_line, ArticleList.LineCount), percent_field, kPercentFieldWidth);
  if (MousePresent) MouseHide();
  WriteField(kLineFieldColumn, line_field, kLineFieldWidth);
  WriteField(kPercentFieldColumn, percent_field, kPercentFieldWidth);
  if (MousePresent) MouseShow();
}
