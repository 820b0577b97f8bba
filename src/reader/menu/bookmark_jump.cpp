#include "common/bookmark_table.h"
#include "common/entry_article.h"
#include "common/menu_catalogue.h"
#include "common/state.h"
#include "menu/menu.h"
#include "menu/menu_internal.h"
#include "screen/frame.h"
#include "viewer/viewer.h"

namespace {

// A slot names an entry only when its index lies in the part of the
// catalogue that menus show and that record is filled; anything else (an
// empty slot, or a foreign or damaged file) is left alone.
bool NamesEntry(const Bookmark& slot) {
  return slot.EntryIndex >= 1 && slot.EntryIndex <= CatalogueScanned &&
         MenuCatalogue[slot.EntryIndex].Group != 0;
}

void OpenBookmarkedArticle(const Bookmark& slot) {
  EntryArticle article;
  if (!ArticleOfEntry(MenuCatalogue[slot.EntryIndex], article)) return;
  OpenArticle(article.Path, slot.EntryIndex, article.PrintAllowed, slot.TopLine);
}

}  // namespace

void BookmarkJump(int slot_number, uint8_t& group, int& position) {
  // A copy: the article viewer may set this very slot while it is open.
  const Bookmark slot = Bookmarks[slot_number];
  if (!NamesEntry(slot)) return;
  group = MenuCatalogue[slot.EntryIndex].Group;
  CurrentGroup = group;
  OpenBookmarkedArticle(slot);
  position = PositionOfEntry(group, slot.EntryIndex);
  if (position == 0) position = GroupChoice[group];
  DrawTitleBar();
  DrawBackdrop();
  LayoutMenuBox(group);
  ToggleMenuBar(position);
}
