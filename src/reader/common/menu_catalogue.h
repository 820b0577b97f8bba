// The menu catalogue of the issue, with the parent and remembered choice of
// every group: filled by the shell, shown and walked by the menus.
#pragma once

#include <cstdint>

#include "common/types.h"

struct MenuEntry {
  CountedString<60> Title;
  uint8_t Kind = 0;
  CountedString<20> Target;
  uint8_t Group = 0;
};

// MenuKind codes.
enum MenuKind : uint8_t {
  KindEmpty = 0,
  KindArticle = 1,
  KindEnd = 2,
  KindAppearanceEditor = 3,
  KindLoadSettings = 4,
  KindSaveSettings = 5,
  KindPicture = 6,
  KindArticleSuffixed = 7,
  KindGroup = 8,
  KindAlignment = 9,
  KindBackdrop = 10,
  KindDefaults = 11,
  KindArticleNoPrint = 12,
  KindPictureSeries = 13,
};

constexpr int CatalogueSize = 200;
constexpr int CatalogueScanned = 100;  // only records 1..100 are ever examined
constexpr int GroupCount = 100;

// 1-based: index 0 is unused.
inline MenuEntry MenuCatalogue[CatalogueSize + 1];
inline uint8_t MenuParent[GroupCount + 1];
inline uint8_t GroupChoice[GroupCount + 1];

// The catalogue index of the position-th entry of the group, 0 if none.
int EntryAtPosition(uint8_t group, int position);
// How many of the group's entries come at or before catalogue index: where
// the entry stands in its group (1-based) when it belongs to it. For an entry
// of another group that counts the group's entries before it, and is 0 only
// when there are none.
int PositionOfEntry(uint8_t group, int index);

// Target as a number: leading blanks skipped, invalid text gives 0; the low
// 8 bits are used.
uint8_t TargetNumber(const MenuEntry& entry);

// The entry that opens a group's menu from its parent's (a submenu entry
// of the parent menu whose target is the group), 0 when there is none (the
// top menu): the menu's name is that entry's title.
int GroupOpener(int group);

// How deep a group's menu lies: 1 for the top menu, one more for each
// parent above it. A group outside the parent table lies under the top
// menu, where Esc leads from it.
int GroupLevel(int group);
