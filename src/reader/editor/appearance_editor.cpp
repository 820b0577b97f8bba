#include "editor/editor.h"

#include "common/types.h"
#include "editor/bar_menu.h"
#include "editor/editor_input.h"
#include "editor/editor_levels.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "screen/pointer_guard.h"

namespace {

const BarMenu ClassMenu = {&CurrentClass, ClassRowOffset, ClassItems};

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
  ToggleMenuBar(ClassMenu);
  do {
    TakeMenuInput(ClassMenu, ReadEditorKey());
    ChosenClass = EditorKey == KeyEnter ? CurrentClass : 0;
    if (ChosenClass == ClassSingleCode) RunCharacterPicker();
    if (ChosenClass >= 1 && ChosenClass <= ClassOthersItem && EditorKey != KeyEsc) {
      RunPartStep();
      EditorKey = NoKey;
    }
  } while (EditorKey != KeyEsc && ChosenClass != ClassBack);
}
