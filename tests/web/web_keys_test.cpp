// The browser's keys as the BIOS gives them: a table of DOM keydown events.
#include "web/web_keys.h"

#include <gtest/gtest.h>

namespace platform::web {
namespace {

struct DomCase {
  const char* code;
  const char* key;
  uint8_t modifiers;
  int ascii, scan;  // -1: the browser keeps the key
};

constexpr DomCase kCases[] = {
    {"Enter", "Enter", 0, 13, 28},
    {"NumpadEnter", "Enter", 0, 13, 28},
    {"Escape", "Escape", 0, 27, 1},
    {"ArrowDown", "ArrowDown", 0, 0, 80},
    {"Numpad8", "ArrowUp", 0, 0, 72},  // Num Lock off
    {"Numpad8", "8", 0, '8', 9},       // Num Lock on: a digit
    {"Delete", "Delete", 0, 0, 83},
    {"F3", "F3", kDomCtrl, 0, 96},
    {"F3", "F3", kDomAlt, 0, 106},
    {"F3", "F3", kDomShift, 0, 86},
    {"F11", "F11", 0, -1, -1},  // the browser's full screen
    {"KeyS", "s", 0, 's', 31},
    {"KeyS", "S", kDomShift, 'S', 31},
    {"Digit1", "é", 0, 0x82, 0},  // the Hungarian layout's é
    {"Equal", "ó", 0, 0xA2, 0},
    {"BracketLeft", "ő", 0, 0x93, 0},
    {"Backslash", "ű", 0, 0x96, 0},
    {"KeyV", "@", kDomAltGraph | kDomCtrl | kDomAlt, '@', 3},  // AltGr reported as Ctrl-Alt
    {"KeyC", "c", kDomCtrl, 3, 46},                            // Ctrl-C: the break
    {"KeyZ", "y", kDomCtrl, 25, 44},  // the layout's letter, the key's place
    {"KeyX", "x", kDomAlt, 0, 45},
    {"KeyT", "t", kDomMeta, -1, -1},  // the desktop's
    {"Quote", "€", 0, -1, -1},        // not in the code page
    {"ShiftLeft", "Shift", kDomShift, -1, -1},
    {"KeyA", "Dead", 0, -1, -1},
};

TEST(WebKeys, DomEventsGiveTheBiosCodes) {
  for (const DomCase& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.key);
    std::optional<InputEvent> event = KeyFromDom(c.code, c.key, c.modifiers);
    if (c.ascii < 0) {
      EXPECT_FALSE(event);
      continue;
    }
    ASSERT_TRUE(event);
    EXPECT_EQ(event->ascii, c.ascii);
    EXPECT_EQ(event->scan, c.scan);
  }
  EXPECT_TRUE(KeyFromDom("KeyC", "c", kDomCtrl)->ctrl_break);
}

}  // namespace
}  // namespace platform::web
