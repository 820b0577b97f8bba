/*
 * Draws console text straight into the displayed text memory, where a cell is a character byte
 * followed by its attribute byte. Written bytes pass one at a time through PutByte, which also
 * moves the cursor and scrolls. The attribute and cursor are shared state, so a colour change
 * shows only in cells written or blanked after it.
 */
#include "platform/console.h"

#include <cstring>

#include "machine_internal.h"

namespace platform {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kRowBytes = kColumns * 2;

uint8_t text_attr = 0x07;
int cursor_column = 1;  // 1-based, as the console library counts
int cursor_row = 1;

// Positions are 1-based and not range-checked: row 2, column 3 lies at byte 160 + 4 = 164.
uint8_t* Cell(int row, int column) {
  return internal::DisplayedText() + (row - 1) * kRowBytes + (column - 1) * 2;
}

void BlankRow(int row) {
  uint8_t* cell = Cell(row, 1);
  for (int i = 0; i < kColumns; ++i) {
    cell[i * 2] = ' ';
    cell[i * 2 + 1] = text_attr;
  }
}

void ScrollUp() {
  // The two areas overlap, so memcpy would not do here.
  std::memmove(Cell(1, 1), Cell(2, 1), (kRows - 1) * kRowBytes);
  BlankRow(kRows);
}

// Keeps the column, so a lone '\n' goes straight down.
void LineFeed() {
  if (cursor_row == kRows) {
    ScrollUp();
  } else {
    ++cursor_row;
  }
}

void PutByte(uint8_t byte) {
  switch (byte) {
    case '\r':
      cursor_column = 1;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      // Erases nothing and stops at column 1.
      if (cursor_column > 1) --cursor_column;
      return;
    case 7:
      internal::FrontendBell();
      return;
    default:
      break;
  }
  uint8_t* cell = Cell(cursor_row, cursor_column);
  cell[0] = byte;
  cell[1] = text_attr;
  // The console wraps as soon as the last column is written, and scrolls
  // when that happens on the bottom line.
  if (++cursor_column > kColumns) {
    cursor_column = 1;
    LineFeed();
  }
}

}  // namespace

void ConsoleClearScreen() {
  for (int row = 1; row <= kRows; ++row) BlankRow(row);
  cursor_column = 1;
  cursor_row = 1;
}

void ConsoleSetColours(uint8_t foreground, uint8_t background) {
  // Bit 7 of the attribute comes from the foreground: 14 on 1 gives 0x1E, 0x8E on 1 gives 0x9E.
  text_attr = static_cast<uint8_t>((foreground & 0x8F) | ((background & 0x07) << 4));
}

void ConsoleWrite(std::string_view bytes) {
  for (char byte : bytes) PutByte(static_cast<uint8_t>(byte));
}

void ConsoleWriteLine(std::string_view bytes) {
  ConsoleWrite(bytes);
  ConsoleWrite("\r\n");
}

void ConsoleGotoXY(uint8_t column, uint8_t row) {
  // Outside the screen the console library ignores the call.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  cursor_column = column;
  cursor_row = row;
}

uint8_t ConsoleWhereX() {
  return static_cast<uint8_t>(cursor_column);
}
uint8_t ConsoleWhereY() {
  return static_cast<uint8_t>(cursor_row);
}

namespace internal {

uint8_t CursorColumn() {
  return static_cast<uint8_t>(cursor_column);
}
uint8_t CursorRow() {
  return static_cast<uint8_t>(cursor_row);
}

// Leaves the text memory as it is.
void ResetConsole() {
  text_attr = 0x07;
  cursor_column = 1;
  cursor_row = 1;
}

}  // namespace internal
}  // namespace platform
