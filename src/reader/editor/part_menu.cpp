/*
 * Handles the level where a part is chosen and its change applied. EditorKey carries the outcome
 * from step to step: the part menu and the colour grid each leave Enter or Esc in it, and Esc
 * skips whatever would follow. The part menu leaves its bar lit while the colour grid runs, and
 * RunPartStep takes it off at the end.
 */
#include "common/types.h"
#include "editor/apply.h"
#include "editor/editor_input.h"
#include "editor/editor_levels.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "screen/frame.h"

namespace {

constexpr CellRect PartRect = {MenuBarFirst, 1 + PartRowOffset, MenuBarLast,
                               PartItems + PartRowOffset};

void TogglePartBar() {
  ToggleHighlight(MenuBarFirst, static_cast<uint8_t>(CurrentPart + PartRowOffset), MenuBarLast);
}

void MovePartBar(uint8_t part) {
  // The bar's row comes from CurrentPart, so the old row is toggled before the change and the new
  // one after it.
  TogglePartBar();
  CurrentPart = part;
  TogglePartBar();
}

// Ends with EditorKey 13 (a part chosen) or 27.
void RunPartMenu() {
  TogglePartBar();
  do {
    uint8_t scan = ReadEditorKey();
    if (IsMenuKey(scan)) MovePartBar(MoveInMenu(CurrentPart, scan, PartItems));
    // In a do-while, continue still tests the loop condition, so Enter and Esc work without a
    // mouse.
    if (!EditorMouseOn()) continue;
    int column = 0, row = 0;
    if (LeftClickIn(PartRect, column, row)) {
      // Screen row 7 gives 7 - 5 = part 2.
      MovePartBar(static_cast<uint8_t>(row - PartRowOffset));
      EditorKey = KeyEnter;
    }
    TakeRightClick();
  } while (EditorKey != KeyEnter && EditorKey != KeyEsc);
}

}  // namespace

void RunPartStep() {
  // Also serves the highlight class, which skips the menu and must reach the colour grid.
  CurrentPart = PartBackground;
  // The highlight colour is a background colour only: no part to choose.
  bool asks_part = ChosenClass != ClassHighlight;
  if (asks_part) RunPartMenu();
  if (EditorKey != KeyEsc) {
    // Blink needs no colour, so Enter in the menu applies it at once.
    if (CurrentPart == PartBlink) {
      ApplyChoice();
    } else {
      RunColourGrid();
      if (EditorKey == KeyEnter) ApplyChoice();
    }
    DrawCharacterGrid();
  }
  if (asks_part) TogglePartBar();
}
