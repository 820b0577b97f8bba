/*
 * Reads and writes single cells of text memory by row and column. Only PutCell checks the range;
 * the other calls need a row from 1 to 25 and a column from 1 to 80.
 */
#include "screen/text_screen.h"

#include "common/state.h"
#include "platform/memory.h"

namespace {

// Row 2, column 3 gives 160 + 4 = 164, with its attribute at 165. Column 81 of row 1 would land on
// row 2, column 1.
uint16_t CellOffset(int row, int column) {
  return static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
}

}  // namespace

uint16_t TextSegment() {
  return ScreenSegment == kColourSegment ? platform::kColourTextSegment
                                         : platform::kMonoTextSegment;
}

void PutChar(int row, int column, uint8_t ch) {
  platform::PokeByte(TextSegment(), CellOffset(row, column), ch);
}

void PutAttr(int row, int column, uint8_t attr) {
  platform::PokeByte(TextSegment(), static_cast<uint16_t>(CellOffset(row, column) + 1), attr);
}

void PutCell(int row, int column, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > 25 || column < 1 || column > 80) return;
  PutChar(row, column, ch);
  PutAttr(row, column, attr);
}

uint8_t GetChar(int row, int column) {
  return platform::PeekByte(TextSegment(), CellOffset(row, column));
}

uint8_t GetAttr(int row, int column) {
  return platform::PeekByte(TextSegment(), static_cast<uint16_t>(CellOffset(row, column) + 1));
}
