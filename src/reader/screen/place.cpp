/*
 * Turns a catalogue entry into the place record handed to platform::ShowPlace, for each kind of
 * screen. EntryPlace fills in what the kinds share, and its callers add or overwrite the rest. The
 * level is the group's own for a menu, one deeper for an article, editor or picture opened from
 * it, and two deeper for a picture within an article.
 */
#include "screen/place.h"

#include "common/menu_catalogue.h"
#include "platform/place.h"

namespace {

using Kind = platform::Place::Kind;

// An entry's place beneath its menu; an index past the catalogue (a
// damaged bookmark) names no entry.
platform::Place EntryPlace(Kind kind, int entry, int below_menu) {
  platform::Place place;
  place.kind = kind;
  if (entry < 1 || entry > CatalogueSize) {
    // With no group to look up, depth counts from 1: an article's picture gets 3.
    place.level = 1 + below_menu;
    return place;
  }
  const MenuEntry& shown = MenuCatalogue[entry];
  place.menu = shown.Group;
  place.entry = entry;
  place.level = GroupLevel(shown.Group) + below_menu;
  place.title = shown.Title.View();
  if (int opener = GroupOpener(shown.Group)) place.menu_title = MenuCatalogue[opener].Title.View();
  return place;
}

}  // namespace

void TellMenuPlace(uint8_t group, int position, int entry) {
  platform::Place place = EntryPlace(Kind::Menu, entry, 0);
  // The caller's group replaces the entry's, so menu and level hold even for an index outside the
  // catalogue.
  place.menu = group;
  place.level = GroupLevel(group);
  place.position = position;
  int opener = GroupOpener(group);
  place.menu_title = opener ? MenuCatalogue[opener].Title.View() : std::string_view();
  platform::ShowPlace(place);
}

void TellArticlePlace(uint8_t entry, int16_t top_line) {
  platform::Place place = EntryPlace(Kind::Article, entry, 1);
  place.line = top_line;
  platform::ShowPlace(place);
}

void TellPicturePlace(uint8_t entry, bool of_article) {
  if (entry == 0) {  // before the first menu
    platform::Place place;
    place.kind = Kind::Picture;
    platform::ShowPlace(place);
    return;
  }
  platform::ShowPlace(EntryPlace(Kind::Picture, entry, of_article ? 2 : 1));
}

void TellEditorPlace(uint8_t entry) {
  platform::ShowPlace(EntryPlace(Kind::Editor, entry, 1));
}
