// The menu box of one group and its keyboard and mouse navigation.
#pragma once

#include <cstdint>

struct MenuBoxGeometry {
  int EntryCount = 0;
  int LongestTitle = 0;
  int BoxLeft = 1, BoxRight = 80, BoxTop = 2, BoxBottom = 5;
};

inline MenuBoxGeometry MenuBox;

void LayoutMenuBox(uint8_t group);
// key x 2000 + catalogue index, key 13 (Enter) or 27 (Esc).
int32_t RunMenu(uint8_t group);
