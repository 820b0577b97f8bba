/*
 * Moves an editor menu's highlight bar for keys and clicks; the bar is toggled, so a caller shows
 * it once before its loop.
 */
#include "editor/bar_menu.h"

#include "common/types.h"
#include "editor/editor_input.h"
#include "editor/editor_state.h"
#include "screen/frame.h"

namespace {

void MoveMenuBar(const BarMenu& menu, uint8_t item) {
  // Must run while Current still holds the old item, or the old row stays highlighted.
  ToggleMenuBar(menu);
  *menu.Current = item;
  ToggleMenuBar(menu);
}

}  // namespace

void ToggleMenuBar(const BarMenu& menu) {
  ToggleHighlight(MenuBarFirst, static_cast<uint8_t>(*menu.Current + menu.RowOffset), MenuBarLast);
}

void TakeMenuInput(const BarMenu& menu, uint8_t scan) {
  if (IsMenuKey(scan)) MoveMenuBar(menu, MoveInMenu(*menu.Current, scan, menu.Items));
  if (!EditorMouseOn()) return;
  const CellRect items = {MenuBarFirst, 1 + menu.RowOffset, MenuBarLast,
                          menu.Items + menu.RowOffset};
  int column = 0, row = 0;
  if (LeftClickIn(items, column, row)) {
    // With RowOffset 9, a click on row 12 gives item 3.
    MoveMenuBar(menu, static_cast<uint8_t>(row - menu.RowOffset));
    EditorKey = KeyEnter;
  }
  TakeRightClick();
}
