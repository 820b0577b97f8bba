/*
 * Passes the program's current place and its notices to the frontend, dropping a place equal to
 * the last one passed on and converting titles to UTF-8 on the way.
 */
#include "platform/place.h"

#include <string>

#include "machine_internal.h"
#include "platform/codepage.h"

namespace platform {
namespace {

// The place last passed on, as the program told it (its titles copied).
struct KeptPlace {
  Place place;
  std::string title;
  std::string menu_title;
  // While false, even a first place equal to the default values is passed on.
  bool told = false;
};

KeptPlace kept;

bool SamePlace(const Place& a, const Place& b) {
  return a.kind == b.kind && a.level == b.level && a.menu == b.menu && a.entry == b.entry &&
         a.position == b.position && a.line == b.line && a.title == b.title &&
         a.menu_title == b.menu_title;
}

// The frontend's kinds are the program's, in the same order.
static_assert(static_cast<int>(ShownPlace::Kind::Editor) == static_cast<int>(Place::Kind::Editor));
// ShowNotice casts by number, so differing values must stop the build.
static_assert(static_cast<int>(ShownNotice::PrintRefused) ==
              static_cast<int>(Notice::PrintRefused));

}  // namespace

void ShowPlace(const Place& place) {
  if (kept.told && SamePlace(kept.place, place)) return;
  kept.title = place.title;
  kept.menu_title = place.menu_title;
  kept.place = place;
  // Refer to the kept copies, so the next comparison does not depend on the caller's text.
  kept.place.title = kept.title;
  kept.place.menu_title = kept.menu_title;
  kept.told = true;
  ShownPlace shown;
  shown.kind = static_cast<ShownPlace::Kind>(place.kind);
  shown.level = place.level;
  shown.menu = place.menu;
  shown.entry = place.entry;
  shown.position = place.position;
  shown.line = place.line;
  // Named locals keep the converted text alive until the frontend call returns.
  std::string title = CodePageToUtf8(place.title);
  std::string menu_title = CodePageToUtf8(place.menu_title);
  shown.title = title;
  shown.menu_title = menu_title;
  internal::FrontendShowPlace(shown);
}

void ShowNotice(Notice notice, int number) {
  // Unlike places, a repeated notice is passed on again.
  internal::FrontendTellNotice(static_cast<ShownNotice>(notice), number);
}

namespace internal {

void ResetPlace() {
  kept = KeptPlace{};
}

}  // namespace internal
}  // namespace platform
