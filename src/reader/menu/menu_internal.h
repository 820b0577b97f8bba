// Pieces of the menu loop shared between its files.
#pragma once

#include <cstdint>

// The highlight bar of position s of the box on screen.
void ToggleMenuBar(int position);
// Alt-F1..Alt-F10: opens the article of the slot, then shows its group with
// its entry highlighted. group and position are those of the menu on screen.
void BookmarkJump(int slot, uint8_t& group, int& position);
// The catalogue index of the position-th entry of the group, 0 if none.
int EntryAtPosition(uint8_t group, int position);
// How many of the group's entries come at or before catalogue index: where
// the entry stands in its group (1-based) when it belongs to it. For an entry
// of another group that counts the group's entries before it, and is 0 only
// when there are none.
int PositionOfEntry(uint8_t group, int index);
