#include "common/types.h"
#include "editor/editor_input.h"
#include "editor/editor_levels.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"

namespace {

constexpr CellRect GridRect = {ColourGridLeft, ColourGridTop,
                               ColourGridLeft + ColourGridColumns* SwatchWidth - 1,
                               ColourGridTop + ColourGridRows - 1};

// A background can only be one of the eight dark colours of the left block.
void KeepBackgroundLeft() {
  if (CurrentPart == PartBackground && GridColumn == 2) GridColumn = 1;
}

void MoveSwatchByKey(uint8_t scan) {
  uint8_t column = GridColumn, row = GridRow;
  if (!MoveInGrid(column, row, scan, ColourGridColumns, ColourGridRows)) return;
  DrawSwatch(false);
  GridColumn = column;
  GridRow = row;
  KeepBackgroundLeft();
  DrawSwatch(true);
}

// A click in the right block while choosing a background puts the mark
// back in the left block at its old row and chooses nothing.
void TakeGridMouse() {
  int column = 0, row = 0;
  if (LeftClickIn(GridRect, column, row)) {
    DrawSwatch(false);
    GridColumn = static_cast<uint8_t>((column - ColourGridLeft) / SwatchWidth + 1);
    if (CurrentPart == PartBackground && GridColumn == 2) {
      GridColumn = 1;
    } else {
      GridRow = static_cast<uint8_t>(row - ColourGridTop + 1);
      EditorKey = KeyEnter;
    }
    DrawSwatch(true);
  }
  TakeRightClick();
}

}  // namespace

void RunColourGrid() {
  GridColumn = 1;
  GridRow = 1;
  DrawSwatch(true);
  do {
    MoveSwatchByKey(ReadEditorKey());
    if (EditorMouseOn()) TakeGridMouse();
  } while (EditorKey != KeyEnter && EditorKey != KeyEsc);
  DrawSwatch(false);
}
