#include "editor/editor.h"

#include "common/types.h"
#include "editor/editor_input.h"
#include "editor/editor_levels.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "screen/frame.h"
#include "screen/pointer_guard.h"

namespace {

constexpr CellRect ClassRect = {MenuBarFirst, 1 + ClassRowOffset, MenuBarLast,
                                ClassItems + ClassRowOffset};

void ToggleClassBar() {
  ToggleHighlight(MenuBarFirst, static_cast<uint8_t>(CurrentClass + ClassRowOffset), MenuBarLast);
}

void MoveClassBar(uint8_t item) {
  ToggleClassBar();
  CurrentClass = item;
  ToggleClassBar();
}

void TakeClassMouse() {
  int column = 0, row = 0;
  if (LeftClickIn(ClassRect, column, row)) {
    MoveClassBar(static_cast<uint8_t>(row - ClassRowOffset));
    EditorKey = KeyEnter;
  }
  TakeRightClick();
}

}  // namespace

// The class menu: the top level of the editor. Esc here, or in the
// character picker below it, leaves the editor; the screen is left as it
// is for the caller to redraw.
void RunAppearanceEditor() {
  {
    PointerHidden hidden(EditorMouseOn());
    DrawEditorScreen();
  }
  CurrentClass = 1;
  ChosenClass = 0;
  EditorKey = NoKey;
  ToggleClassBar();
  do {
    uint8_t scan = ReadEditorKey();
    if (IsMenuKey(scan)) MoveClassBar(MoveInMenu(CurrentClass, scan, ClassItems));
    if (EditorMouseOn()) TakeClassMouse();
    ChosenClass = EditorKey == KeyEnter ? CurrentClass : 0;
    if (ChosenClass == ClassSingleCode) RunCharacterPicker();
    if (ChosenClass >= 1 && ChosenClass <= ClassOthersItem && EditorKey != KeyEsc) {
      RunPartStep();
      EditorKey = NoKey;
    }
  } while (EditorKey != KeyEsc && ChosenClass != ClassBack);
}
