// Pieces of the menu loop shared between its files.
#pragma once

#include <cstdint>

// The highlight bar of position s of the box on screen.
void ToggleMenuBar(int position);
// Alt-F1..Alt-F10: opens the article of the slot, then shows its group with
// its entry highlighted. group and position are those of the menu on screen.
void BookmarkJump(int slot, uint8_t& group, int& position);
