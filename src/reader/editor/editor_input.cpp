/*
 * Turns keyboard and mouse input into the key and grid moves that the editor's loops share. Each
 * pass starts with ReadEditorKey, which resets or replaces EditorKey; the mouse step comes after
 * it and may overwrite that key, so a click acts like Enter or Esc.
 */
#include "editor/editor_input.h"

#include "common/state.h"
#include "common/types.h"
#include "editor/editor_state.h"
#include "mouse/mouse.h"
#include "platform/keyboard.h"

bool EditorPolls() {
  return ScreenSegment == kColourSegment;
}
bool EditorMouseOn() {
  return EditorPolls() && MousePresent;
}

uint8_t ReadEditorKey() {
  // While polling, an idle keyboard returns at once so that the caller's loop can go on to look at
  // the mouse.
  if (EditorPolls() && !platform::KeyPressed()) {
    EditorKey = NoKey;
    return 0;
  }
  uint8_t key = platform::ReadKey();
  if (key != 0) {
    EditorKey = key;
    return 0;
  }
  // The scan code is not kept as the key: an extended key whose code
  // happens to be 13 or 27 (Alt-] is 0, 27) must not act as Enter or Esc.
  EditorKey = NoKey;
  return platform::ReadKey();
}

bool LeftClickIn(const CellRect& rect, int& column, int& row) {
  column = MouseColumn();
  row = MouseRow();
  return MouseLeftDown() && rect.Contains(column, row);
}

void TakeRightClick() {
  if (!MouseRightDown()) return;
  // Waits for the release, so that one press cannot count as Esc again in the next loop.
  while (MouseRightDown()) {
  }
  EditorKey = KeyEsc;
}

bool IsMenuKey(uint8_t scan) {
  return scan == ScanHome || scan == ScanUp || scan == ScanEnd || scan == ScanDown;
}

uint8_t MoveInMenu(uint8_t current, uint8_t scan, uint8_t count) {
  switch (scan) {
    case ScanHome:
      return 1;
    case ScanEnd:
      return count;
    case ScanUp:
      // Wraps round: with count 12, Up from 1 gives 12.
      return current <= 1 ? count : current - 1;
    case ScanDown:
      return current >= count ? 1 : current + 1;
    default:
      return current;
  }
}

// Column and row are 1-based and change only when true is returned.
bool MoveInGrid(uint8_t& column, uint8_t& row, uint8_t scan, uint8_t columns, uint8_t rows) {
  switch (scan) {
    case ScanUp:
      row = row <= 1 ? rows : row - 1;
      return true;
    case ScanDown:
      row = row >= rows ? 1 : row + 1;
      return true;
    case ScanLeft:
      column = column <= 1 ? columns : column - 1;
      return true;
    case ScanRight:
      column = column >= columns ? 1 : column + 1;
      return true;
    default:
      return false;
  }
}
