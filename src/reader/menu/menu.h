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
// What RunMenu returns: the key that ended it, 13 (Enter) or 27 (Esc), times
// this factor, plus the catalogue index of the entry that was marked.
constexpr int32_t MenuResultFactor = 2000;
constexpr int32_t MenuResult(uint8_t key, int index) {
  return int32_t{key} * MenuResultFactor + index;
}
constexpr uint8_t MenuResultKey(int32_t result) {
  return static_cast<uint8_t>(result / MenuResultFactor);
}
constexpr int MenuResultIndex(int32_t result) {
  return static_cast<int>(result % MenuResultFactor);
}

int32_t RunMenu(uint8_t group);
// The group's box with its bar on its remembered line, as RunMenu first
// draws it, over whatever the screen shows.
void DrawMenuBox(uint8_t group);
