#include "common/entry_article.h"
#include "common/menu_catalogue.h"
#include "common/state.h"
#include "menu/menu.h"
#include "shell/reader.h"
#include "shell/shell_steps.h"

namespace {

bool InMenus(int index) {
  return index >= 1 && index <= CatalogueScanned && MenuCatalogue[index].Group != 0;
}

// The menus as if the user had come down to group's menu: its bar on
// position, each menu above on the entry that leads down, and their boxes
// on the screen one over the other as coming down left them (an entry
// opened from the menu opens over it).
void ComeDownTo(uint8_t group, int position) {
  CurrentGroup = group;
  if (group < 1 || group > GroupCount) return;
  GroupChoice[group] = static_cast<uint8_t>(position);
  uint8_t path[GroupCount];
  int count = 0;
  path[count++] = group;
  for (uint8_t at = group; count < GroupCount;) {
    int opener = GroupOpener(at);
    if (opener == 0) break;
    at = MenuCatalogue[opener].Group;
    GroupChoice[at] = static_cast<uint8_t>(PositionOfEntry(at, opener));
    path[count++] = at;
  }
  while (count > 0) DrawMenuBox(path[--count]);
}

// Entries that only lead somewhere to read or look at: the others change,
// save or end something, which no address may do by itself.
bool OpensByItself(uint8_t kind) {
  switch (kind) {
    case KindArticle:
    case KindArticleSuffixed:
    case KindArticleNoPrint:
    case KindPicture:
    case KindPictureSeries:
    case KindGroup:
    case KindAppearanceEditor:
      return true;
    default:
      return false;
  }
}

}  // namespace

void GoToStartPlace(const StartPlace& start) {
  if (start.menu >= 1 && start.menu <= GroupCount) {
    auto group = static_cast<uint8_t>(start.menu);
    if (EntryAtPosition(group, 1) == 0) return;  // no such menu
    // The menu alone, its bar on the entry when that is one of its own.
    bool own = InMenus(start.entry) && MenuCatalogue[start.entry].Group == group;
    ComeDownTo(group, own ? PositionOfEntry(group, start.entry) : 1);
    return;
  }
  if (!InMenus(start.entry)) return;
  const MenuEntry& entry = MenuCatalogue[start.entry];
  ComeDownTo(entry.Group, PositionOfEntry(entry.Group, start.entry));
  if (!OpensByItself(entry.Kind)) return;
  EntryArticle article;
  if (ArticleOfEntry(entry, article)) {
    OpenArticleEntryAt(start.entry, start.line > 1 ? start.line : 1);
  } else {
    CarryOutEntry(start.entry);
  }
}
