#include "window/sdl_keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform::window {
namespace {

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  uint16_t modifiers;
  bool gives_key;
  uint8_t ascii, scan;
  bool ctrl_break;
};

// What the BIOS keyboard buffer receives for each key the reader reads.
const KeyCase kKeyCases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, true, 13, 28, false},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, true, 13, 28, false},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, true, 27, 1, false},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true, 8, 14, false},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, true, 0, 59, false},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, true, 0, 68, false},
    {"CtrlF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, true, 0, 94, false},
    {"CtrlF10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RCTRL, true, 0, 103, false},
    {"AltF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, true, 0, 104, false},
    {"AltF10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, true, 0, 113, false},
    {"AltGrF2", SDL_SCANCODE_F2, SDLK_F2, KMOD_RALT, true, 0, 105, false},
    {"ShiftF3", SDL_SCANCODE_F3, SDLK_F3, KMOD_LSHIFT, true, 0, 86, false},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, true, 0, 71, false},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, true, 0, 72, false},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, true, 0, 73, false},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, true, 0, 75, false},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, true, 0, 77, false},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, true, 0, 79, false},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, true, 0, 80, false},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, true, 0, 81, false},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, true, 0, 82, false},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, true, 0, 83, false},
    {"CtrlPgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, true, 0, 118, false},
    // The keypad is the grey keys with Num Lock off; with it on it types text.
    {"Keypad8NumLockOff", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, true, 0, 72, false},
    {"KeypadDotNumLockOff", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, true, 0, 83, false},
    {"Keypad8NumLockOn", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, false, 0, 0, false},
    // Ctrl-C and Ctrl-Break are the break combination.
    {"CtrlC", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, true, 3, 46, true},
    {"CtrlPause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, true, 3, 0, true},
    {"CtrlA", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, true, 1, 30, false},
    // On a QWERTZ layout the letter is the layout's, the scan code the place's.
    {"CtrlZOnQwertz", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, true, 26, 21, false},
    {"AltX", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, true, 0, 45, false},
    // Keys that type text are left to the text input, AltGr letters too.
    {"PlainLetter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, 0, 0, false},
    {"ShiftLetter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, false, 0, 0, false},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, false, 0, 0, false},
    {"AltGrLetter", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, false, 0, 0, false},
    // Ctrl and Alt together are Alt, as the BIOS goes by Alt first.
    {"CtrlAltLetter", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT, true, 0, 16, false},
    // F11 belongs to the window (fullscreen).
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, false, 0, 0, false},
};

// The case by its name in test listings, not as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyFromSdlTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyFromSdlTest, GivesTheBiosKey) {
  const KeyCase& c = GetParam();
  std::optional<InputEvent> key = KeyFromSdl(c.scancode, c.keycode, c.modifiers);
  ASSERT_EQ(key.has_value(), c.gives_key);
  if (!key) return;
  EXPECT_EQ(key->kind, InputEvent::Kind::Key);
  EXPECT_EQ(key->ascii, c.ascii);
  EXPECT_EQ(key->scan, c.scan);
  EXPECT_EQ(key->ctrl_break, c.ctrl_break);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFromSdlTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextKeysTest, TypesEachCharacterInTheCodePage) {
  // Hungarian letters of the code page, among them the four replaced ones.
  std::vector<InputEvent> keys = TextKeys("aÍÁőűé €ö");
  std::vector<uint8_t> codes;
  for (const InputEvent& key : keys) {
    EXPECT_EQ(key.kind, InputEvent::Kind::Key);
    codes.push_back(key.ascii);
  }
  // The euro sign is not in the code page and is dropped.
  EXPECT_EQ(codes, (std::vector<uint8_t>{'a', 0x8D, 0x8F, 0x93, 0x96, 0x82, ' ', 0x94}));
}

TEST(TextKeysTest, LeftAltMakesACombinationNotText) {
  EXPECT_TRUE(TextWanted(KMOD_NONE));
  EXPECT_TRUE(TextWanted(KMOD_RALT | KMOD_LSHIFT));  // AltGr types
  EXPECT_FALSE(TextWanted(KMOD_LALT));
}

}  // namespace
}  // namespace platform::window
