// Keys and mouse for the editor's loops. On a colour adapter the loops poll
// the keyboard and take the mouse; on a monochrome adapter they wait for a
// key and make no mouse calls of their own.
#pragma once

#include <cstdint>

bool EditorPolls();    // colour-adapter variant
bool EditorMouseOn();  // colour-adapter variant with a mouse driver

// Reads one key into EditorKey (NoKey when polling found none). Returns
// the scan code of an extended key, else 0; an extended key leaves NoKey
// in EditorKey.
uint8_t ReadEditorKey();

// A rectangle of text cells, 1-based and inclusive.
struct CellRect {
  int Left, Top, Right, Bottom;
  bool Contains(int column, int row) const {
    return column >= Left && column <= Right && row >= Top && row <= Bottom;
  }
};

// The left-button half of a loop's mouse turn: reads the pointer cell and
// then the button; true when the button is down inside rect.
bool LeftClickIn(const CellRect& rect, int& column, int& row);
// The right-button half: a right click waits for the release and then
// counts as Esc.
void TakeRightClick();

// Home, Up, End and Down in a menu of count items, wrapping around.
uint8_t MoveInMenu(uint8_t current, uint8_t scan, uint8_t count);
// Up, Left, Right and Down in a grid, wrapping around in both directions;
// true when scan was one of them.
bool MoveInGrid(uint8_t& column, uint8_t& row, uint8_t scan, uint8_t columns, uint8_t rows);
bool IsMenuKey(uint8_t scan);
