/*
 * Lets the user mark one code in the character grid by arrow key or click until Enter or Esc. The
 * mark is a toggle, so each move takes it off at the old cell before PickerColumn and PickerRow
 * change, then puts it on at the new one.
 */
#include "common/types.h"
#include "editor/editor_input.h"
#include "editor/editor_levels.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "screen/pointer_guard.h"

namespace {

constexpr CellRect PickerRect = {CharGridLeft, CharGridTop, CharGridLeft + CharGridColumns - 1,
                                 CharGridTop + CharGridRows - 1};

void MoveMarkByKey(uint8_t scan) {
  uint8_t column = PickerColumn, row = PickerRow;
  if (!MoveInGrid(column, row, scan, CharGridColumns, CharGridRows)) return;
  PointerHidden hidden(EditorMouseOn());
  TogglePickerMark();
  PickerColumn = column;
  PickerRow = row;
  TogglePickerMark();
}

// A click picks at once; the mark is moved with the pointer shown.
void TakePickerMouse() {
  int column = 0, row = 0;
  if (LeftClickIn(PickerRect, column, row)) {
    TogglePickerMark();
    PickerColumn = static_cast<uint8_t>(column - CharGridLeft + 1);
    PickerRow = static_cast<uint8_t>(row - CharGridTop + 1);
    TogglePickerMark();
    EditorKey = KeyEnter;
  }
  TakeRightClick();
}

}  // namespace

void RunCharacterPicker() {
  PickerColumn = 1;
  PickerRow = 1;
  {
    PointerHidden hidden(EditorMouseOn());
    TogglePickerMark();
  }
  do {
    MoveMarkByKey(ReadEditorKey());
    if (EditorMouseOn()) TakePickerMouse();
  } while (EditorKey != KeyEnter && EditorKey != KeyEsc);
  // EditorKey still holds Enter or Esc here, and the caller reads it to tell a pick from leaving
  // the editor.
  TogglePickerMark();
}
