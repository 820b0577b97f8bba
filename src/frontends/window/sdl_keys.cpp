#include "sdl_keys.h"

#include <array>

#include "frontends/pc_keys.h"
#include "platform/codepage.h"

namespace platform::window {
namespace {

// The SDL keys that are PC keys of their own. F11 is the window's
// fullscreen toggle and never reaches the program.
constexpr std::pair<SDL_Scancode, PcKey> kKeys[] = {
    {SDL_SCANCODE_ESCAPE, PcKey::Esc},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_F12, PcKey::F12},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_PAGEUP, PcKey::PgUp},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PgDn},
    {SDL_SCANCODE_INSERT, PcKey::Ins},
    {SDL_SCANCODE_DELETE, PcKey::Del},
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

uint8_t ModifiersOf(uint16_t modifiers) {
  uint8_t held = 0;
  if (modifiers & KMOD_SHIFT) held |= kShiftHeld;
  if (modifiers & KMOD_CTRL) held |= kCtrlHeld;
  if (modifiers & KMOD_ALT) held |= kAltHeld;
  return held;
}

SDL_Scancode KeypadAsGrey(SDL_Scancode scancode, uint16_t modifiers) {
  if (modifiers & KMOD_NUM) return scancode;
  for (auto [keypad, grey] : kKeypadAsGrey) {
    if (keypad == scancode) return grey;
  }
  return scancode;
}

std::optional<InputEvent> FromTable(SDL_Scancode scancode, uint8_t held) {
  for (auto [sdl_key, pc_key] : kKeys) {
    if (sdl_key != scancode) continue;
    if (std::optional<BiosKey> key = KeyWithModifiers(pc_key, held)) return KeyEvent(*key);
    return std::nullopt;
  }
  return std::nullopt;
}

// Ctrl or left Alt with a letter. The letter is the layout's, the scan
// code the key's place.
std::optional<InputEvent> LetterCombination(SDL_Scancode scancode, SDL_Keycode keycode,
                                            uint8_t held) {
  char place = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  if (held & kAltHeld) return KeyEvent(*AltCharacter(place));
  if (!(held & kCtrlHeld)) return std::nullopt;
  char letter = place;
  if (keycode >= SDLK_a && keycode <= SDLK_z) letter = static_cast<char>(keycode);
  return KeyEvent(CtrlLetter(letter, TypedScan(static_cast<uint8_t>(place))));
}

}  // namespace

std::optional<InputEvent> KeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode,
                                     uint16_t modifiers) {
  if (scancode == SDL_SCANCODE_PAUSE && (modifiers & KMOD_CTRL)) return KeyEvent(CtrlBreak());
  uint8_t held = ModifiersOf(modifiers);
  if ((held & kCtrlHeld) && (held & kAltHeld)) return std::nullopt;
  bool letter = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
  // Alt-letter combinations come from the left Alt only: the right one is
  // AltGr on most layouts, and what it types arrives as text.
  if (letter && (held & kAltHeld) && !(modifiers & KMOD_LALT)) return std::nullopt;
  if (letter) return LetterCombination(scancode, keycode, held);
  return FromTable(KeypadAsGrey(scancode, modifiers), held);
}

std::vector<InputEvent> TextKeys(std::string_view utf8) {
  std::vector<InputEvent> keys;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t ch = NextUtf8(utf8, pos);
    if (std::optional<uint8_t> code = CodePageFromUnicode(ch)) keys.push_back(KeyEvent({*code, 0}));
  }
  return keys;
}

bool TextWanted(uint16_t modifiers) {
  return !(modifiers & KMOD_LALT);
}

}  // namespace platform::window
