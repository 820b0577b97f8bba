// Which keys the page keeps from the browser: the reader's, and no other.
#include "web/web_key_use.h"

#include <gtest/gtest.h>

#include "web/web_keys.h"

namespace platform::web {
namespace {

// One browser key event, and whether the page should keep it.
struct UseCase {
  const char* code;
  const char* key;
  uint8_t modifiers;
  bool kept;
};

// Modifiers decide as much as the key does: plain P is kept but Ctrl-P is left to the browser,
// while F1 is kept with Alt and left alone without it.
constexpr UseCase kCases[] = {
    {"Enter", "Enter", 0, true},
    {"Escape", "Escape", 0, true},
    {"ArrowDown", "ArrowDown", 0, true},
    {"ArrowLeft", "ArrowLeft", 0, true},
    {"PageDown", "PageDown", 0, true},
    {"End", "End", 0, true},
    {"F3", "F3", kDomShift, true},  // the bookmarks
    {"F10", "F10", kDomCtrl, true},
    {"F1", "F1", kDomAlt, true},
    {"KeyP", "p", 0, true},
    {"KeyS", "S", kDomShift, true},
    {"Digit1", "\xC3\xA9", 0, true},  // a Hungarian layout's letter
    {"Pause", "Pause", kDomCtrl, true},
    // The browser's.
    {"F5", "F5", 0, false},
    {"F1", "F1", 0, false},
    {"F12", "F12", 0, false},
    {"Tab", "Tab", 0, false},
    {"Tab", "Tab", kDomShift, false},
    {"Backspace", "Backspace", 0, false},
    {"KeyL", "l", kDomCtrl, false},
    {"KeyR", "r", kDomCtrl, false},
    {"KeyF", "f", kDomCtrl, false},
    {"KeyP", "p", kDomCtrl, false},
    {"KeyD", "d", kDomAlt, false},
    {"KeyF", "f", kDomAlt, false},
    {"Home", "Home", kDomCtrl, false},
    {"F11", "F11", kDomShift, false},
    {"Delete", "Delete", 0, false},
};

TEST(WebKeyUse, OnlyTheReadersKeysAreKeptFromTheBrowser) {
  for (const UseCase& c : kCases) {
    std::optional<InputEvent> event = KeyFromDom(c.code, c.key, c.modifiers);
    // A key goes to the browser either because KeyFromDom gives no event or because ReaderUsesKey
    // turns the event down. The first test also guards the dereference.
    bool kept = event && ReaderUsesKey(*event);
    // The modifiers are cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(kept, c.kept) << c.code << " " << c.key << " " << int(c.modifiers);
  }
}

}  // namespace
}  // namespace platform::web
