// The editor's two bar menus, the classes and the parts: a highlight bar
// from MenuBarFirst to MenuBarLast over item n's row, n + RowOffset, moved
// by the menu keys and by a left click.
#pragma once

#include <cstdint>

struct BarMenu {
  uint8_t* Current;  // the item the bar is on, 1 to Items
  uint8_t RowOffset;
  uint8_t Items;
};

void ToggleMenuBar(const BarMenu& menu);
// One pass of a menu's loop after ReadEditorKey gave scan: a menu key moves
// the bar; with a mouse, a left click on an item moves it there and sets
// EditorKey to Enter, a right click counts as Esc.
void TakeMenuInput(const BarMenu& menu, uint8_t scan);
