#include "common/types.h"
#include "editor/apply.h"
#include "editor/bar_menu.h"
#include "editor/editor_input.h"
#include "editor/editor_levels.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"

namespace {

const BarMenu PartMenu = {&CurrentPart, PartRowOffset, PartItems};

// Ends with EditorKey 13 (a part chosen) or 27.
void RunPartMenu() {
  ToggleMenuBar(PartMenu);
  do {
    TakeMenuInput(PartMenu, ReadEditorKey());
  } while (EditorKey != KeyEnter && EditorKey != KeyEsc);
}

}  // namespace

void RunPartStep() {
  CurrentPart = PartBackground;
  // The highlight colour is a background colour only: no part to choose.
  bool asks_part = ChosenClass != ClassHighlight;
  if (asks_part) RunPartMenu();
  if (EditorKey != KeyEsc) {
    if (CurrentPart == PartBlink) {
      ApplyChoice();
    } else {
      RunColourGrid();
      if (EditorKey == KeyEnter) ApplyChoice();
    }
    DrawCharacterGrid();
  }
  if (asks_part) ToggleMenuBar(PartMenu);
}
