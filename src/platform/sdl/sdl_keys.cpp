#include "platform/sdl/sdl_keys.h"

#include <array>

#include "platform/codepage.h"

namespace platform::sdl {
namespace {

enum Shift : uint8_t { kPlain, kShift, kCtrl, kAlt };

// One key: the BIOS's (ascii, scan) with no modifier, Shift, Ctrl and Alt.
// A pair of zeros means the BIOS gives nothing for that combination.
struct BiosKey {
  SDL_Scancode scancode;
  uint8_t codes[4][2];
};

// Scan codes of the PC keyboard (set 1) as INT 16h returns them.
constexpr BiosKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, {{27, 1}, {27, 1}, {27, 1}, {0, 1}}},
    {SDL_SCANCODE_RETURN, {{13, 28}, {13, 28}, {10, 28}, {0, 28}}},
    {SDL_SCANCODE_KP_ENTER, {{13, 28}, {13, 28}, {10, 28}, {0, 166}}},
    {SDL_SCANCODE_BACKSPACE, {{8, 14}, {8, 14}, {127, 14}, {0, 14}}},
    {SDL_SCANCODE_TAB, {{9, 15}, {0, 15}, {0, 148}, {0, 165}}},
    {SDL_SCANCODE_F1, {{0, 59}, {0, 84}, {0, 94}, {0, 104}}},
    {SDL_SCANCODE_F2, {{0, 60}, {0, 85}, {0, 95}, {0, 105}}},
    {SDL_SCANCODE_F3, {{0, 61}, {0, 86}, {0, 96}, {0, 106}}},
    {SDL_SCANCODE_F4, {{0, 62}, {0, 87}, {0, 97}, {0, 107}}},
    {SDL_SCANCODE_F5, {{0, 63}, {0, 88}, {0, 98}, {0, 108}}},
    {SDL_SCANCODE_F6, {{0, 64}, {0, 89}, {0, 99}, {0, 109}}},
    {SDL_SCANCODE_F7, {{0, 65}, {0, 90}, {0, 100}, {0, 110}}},
    {SDL_SCANCODE_F8, {{0, 66}, {0, 91}, {0, 101}, {0, 111}}},
    {SDL_SCANCODE_F9, {{0, 67}, {0, 92}, {0, 102}, {0, 112}}},
    {SDL_SCANCODE_F10, {{0, 68}, {0, 93}, {0, 103}, {0, 113}}},
    // F11 is the window's fullscreen toggle and never reaches the program.
    {SDL_SCANCODE_F12, {{0, 134}, {0, 136}, {0, 138}, {0, 140}}},
    {SDL_SCANCODE_HOME, {{0, 71}, {0, 71}, {0, 119}, {0, 151}}},
    {SDL_SCANCODE_UP, {{0, 72}, {0, 72}, {0, 141}, {0, 152}}},
    {SDL_SCANCODE_PAGEUP, {{0, 73}, {0, 73}, {0, 132}, {0, 153}}},
    {SDL_SCANCODE_LEFT, {{0, 75}, {0, 75}, {0, 115}, {0, 155}}},
    {SDL_SCANCODE_RIGHT, {{0, 77}, {0, 77}, {0, 116}, {0, 157}}},
    {SDL_SCANCODE_END, {{0, 79}, {0, 79}, {0, 117}, {0, 159}}},
    {SDL_SCANCODE_DOWN, {{0, 80}, {0, 80}, {0, 145}, {0, 160}}},
    {SDL_SCANCODE_PAGEDOWN, {{0, 81}, {0, 81}, {0, 118}, {0, 161}}},
    {SDL_SCANCODE_INSERT, {{0, 82}, {0, 82}, {0, 146}, {0, 162}}},
    {SDL_SCANCODE_DELETE, {{0, 83}, {0, 83}, {0, 147}, {0, 163}}},
};

// The keypad with Num Lock off works as the grey keys (with Num Lock on it
// types digits, which arrive as text).
constexpr std::array<std::pair<SDL_Scancode, SDL_Scancode>, 10> kKeypadAsGrey = {{
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},
    {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP},
    {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},
    {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT},
    {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
}};

// Set-1 scan codes of the letter keys A..Z, by their place on the keyboard.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

constexpr uint8_t kCtrlCScan = 46;

InputEvent Key(uint8_t ascii, uint8_t scan) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.ascii = ascii;
  event.scan = scan;
  return event;
}

InputEvent CtrlBreak(uint8_t scan) {
  InputEvent event = Key(3, scan);
  event.ctrl_break = true;
  return event;
}

Shift ShiftOf(uint16_t modifiers) {
  if (modifiers & KMOD_ALT) return kAlt;
  if (modifiers & KMOD_CTRL) return kCtrl;
  if (modifiers & KMOD_SHIFT) return kShift;
  return kPlain;
}

SDL_Scancode KeypadAsGrey(SDL_Scancode scancode, uint16_t modifiers) {
  if (modifiers & KMOD_NUM) return scancode;
  for (auto [keypad, grey] : kKeypadAsGrey) {
    if (keypad == scancode) return grey;
  }
  return scancode;
}

std::optional<InputEvent> FromTable(SDL_Scancode scancode, Shift shift) {
  for (const BiosKey& key : kKeys) {
    if (key.scancode != scancode) continue;
    const uint8_t* code = key.codes[shift];
    if (code[0] == 0 && code[1] == 0) return std::nullopt;
    return Key(code[0], code[1]);
  }
  return std::nullopt;
}

// Ctrl with a letter types the control code of that letter (Ctrl-C is the
// break); left Alt with a letter gives the letter key's scan code alone.
// The letter is the layout's, the scan code the key's place.
std::optional<InputEvent> LetterCombination(SDL_Scancode scancode, SDL_Keycode keycode,
                                            Shift shift) {
  if (shift != kCtrl && shift != kAlt) return std::nullopt;
  uint8_t scan = kLetterScan[scancode - SDL_SCANCODE_A];
  if (shift == kAlt) return Key(0, scan);
  char letter = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  if (keycode >= SDLK_a && keycode <= SDLK_z) letter = static_cast<char>(keycode);
  if (letter == 'c') return CtrlBreak(kCtrlCScan);
  return Key(static_cast<uint8_t>(letter - 'a' + 1), scan);
}

}  // namespace

std::optional<InputEvent> KeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode,
                                     uint16_t modifiers) {
  if (scancode == SDL_SCANCODE_PAUSE && (modifiers & KMOD_CTRL)) return CtrlBreak(0);
  if ((modifiers & KMOD_CTRL) && (modifiers & KMOD_ALT)) return std::nullopt;
  Shift shift = ShiftOf(modifiers);
  bool letter = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
  // Alt-letter combinations come from the left Alt only: the right one is
  // AltGr on most layouts, and what it types arrives as text.
  if (letter && shift == kAlt && !(modifiers & KMOD_LALT)) return std::nullopt;
  if (letter) return LetterCombination(scancode, keycode, shift);
  return FromTable(KeypadAsGrey(scancode, modifiers), shift);
}

std::vector<InputEvent> TextKeys(std::string_view utf8) {
  std::vector<InputEvent> keys;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t ch = NextUtf8(utf8, pos);
    if (std::optional<uint8_t> code = CodePageFromUnicode(ch)) keys.push_back(Key(*code, 0));
  }
  return keys;
}

bool TextWanted(uint16_t modifiers) {
  return !(modifiers & KMOD_LALT);
}

}  // namespace platform::sdl
