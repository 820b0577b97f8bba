// Which catalogue entries open an article, which file, and whether it may be
// printed: the one rule that the main loop, the bookmark jump and the
// exports all follow.
#pragma once

#include <cstdint>

#include "common/menu_catalogue.h"
#include "common/types.h"

struct EntryArticle {
  CountedString<255> Path;   // the entry's Target, with "1" after it for kind 7
  uint8_t PrintAllowed = 0;  // 0 for kind 12, otherwise 1
};

// Fills article and returns true when the entry opens an article (kinds 1,
// 7 and 12); false for every other kind.
bool ArticleOfEntry(const MenuEntry& entry, EntryArticle& article);
