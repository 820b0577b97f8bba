/*
 * Runs one group's menu as a polling loop. Each pass reports the place, takes a waiting key or
 * NoKey, lets the mouse replace it, then acts on extended keys and bookmark digits, until Enter or
 * Esc ends it. RunMenu's group and position go down by reference, so a bookmark jump can switch
 * the menu the loop continues with. The bar is toggled on screen, so position must match the lit
 * line.
 */
#include "common/menu_catalogue.h"
#include "common/state.h"
#include "common/types.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "mouse/mouse.h"
#include "platform/keyboard.h"
#include "screen/frame.h"
#include "screen/place.h"

namespace {

// A group number outside the tables keeps no remembered line.
uint8_t RememberedPosition(uint8_t group) {
  return group >= 1 && group <= GroupCount ? GroupChoice[group] : 1;
}

void RememberPosition(uint8_t group, int position) {
  if (group >= 1 && group <= GroupCount) GroupChoice[group] = static_cast<uint8_t>(position);
}

bool OnEntryBar(int column, int row) {
  return column >= MenuBox.BoxLeft + 2 && column <= MenuBox.BoxRight - 2 &&
         row >= MenuBox.BoxTop + 2 && row <= MenuBox.BoxTop + MenuBox.EntryCount + 1;
}

// Wraps at both ends: with 7 entries, Up from 1 asks for 0 and lands on 7, Down from 7 asks for 8
// and lands on 1.
void MoveBar(int& position, int to) {
  ToggleMenuBar(position);
  position = to;
  if (position < 1) position = MenuBox.EntryCount;
  if (position > MenuBox.EntryCount) position = 1;
  ToggleMenuBar(position);
}

// A left press on an entry's bar picks it once the button is let go; a
// press anywhere else is not waited for. A right press acts as Esc except
// in the top menu.
uint8_t PollMouse(uint8_t key, int& position) {
  if (MouseLeftDown()) {
    int column = MouseColumn();
    int row = MouseRow();
    if (OnEntryBar(column, row)) {
      ToggleMenuBar(position);
      // Inverts the row sum in ToggleMenuBar: with BoxTop 2, row 4 is position 1.
      position = row - MenuBox.BoxTop - 1;
      ToggleMenuBar(position);
      while (MouseLeftDown()) {
      }
      key = KeyEnter;
    }
  }
  if (MouseRightDown()) {
    // Waits for the release even in the top menu, so one press is not taken again on the next
    // pass.
    while (MouseRightDown()) {
    }
    if (CurrentGroup != 1) key = KeyEsc;
  }
  return key;
}

void ExtendedKey(uint8_t scan, uint8_t& group, int& position) {
  switch (scan) {
    case ScanHome:
      MoveBar(position, 1);
      break;
    case ScanUp:
      MoveBar(position, position - 1);
      break;
    case ScanEnd:
      MoveBar(position, MenuBox.EntryCount);
      break;
    case ScanDown:
      MoveBar(position, position + 1);
      break;
    default:
      if (int slot = BookmarkJumpSlot(scan)) BookmarkJump(slot, group, position);
      break;
  }
}

}  // namespace

void ToggleMenuBar(int position) {
  ToggleHighlight(static_cast<uint8_t>(MenuBox.BoxLeft + 2),
                  static_cast<uint8_t>(MenuBox.BoxTop + position + 1),
                  static_cast<uint8_t>(MenuBox.BoxRight - 2));
}

void DrawMenuBox(uint8_t group) {
  LayoutMenuBox(group);
  ToggleMenuBar(RememberedPosition(group));
}

int32_t RunMenu(uint8_t group) {
  DrawMenuBox(group);
  int position = RememberedPosition(group);
  uint8_t key = NoKey;
  do {
    TellMenuPlace(group, position, EntryAtPosition(group, position));
    key = platform::KeyPressed() ? platform::ReadKey() : NoKey;
    if (MousePresent) key = PollMouse(key, position);
    if (key == 0) {
      ExtendedKey(platform::ReadKey(), group, position);
      key = NoKey;
    }
    if (int slot = BookmarkDigitSlot(key)) BookmarkJump(slot, group, position);
  } while (key != KeyEnter && key != KeyEsc);
  // Saved under the group now on screen, which a jump may have changed. Enter on entry 5 returns
  // 13 * 2000 + 5 = 26005.
  RememberPosition(group, position);
  return MenuResult(key, EntryAtPosition(group, position));
}
