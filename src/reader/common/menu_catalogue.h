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
