// The mouse driver interface in text-cell coordinates.
#pragma once

#include <cstdint>

inline bool MousePresent = false;

void MouseInit();
void MouseShow();
void MouseHide();
bool MouseLeftDown();
bool MouseRightDown();
uint16_t MouseColumn();  // 1..80 in text mode
uint16_t MouseRow();     // 1..25 in text mode
