#include "sdl_keys.h"

#include <array>

#include "frontends/input_rules.h"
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

std::optional<PcKey> KeyOf(SDL_Scancode scancode) {
  for (auto [sdl_key, pc_key] : kKeys) {
    if (sdl_key == scancode) return pc_key;
  }
  return std::nullopt;
}

// A typing key by the character it types on a US layout (SDL's scan codes
// name the key's place), 0 for other keys.
char PlaceOf(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  if (scancode == SDL_SCANCODE_0) return '0';
  if (scancode == SDL_SCANCODE_MINUS) return '-';
  if (scancode == SDL_SCANCODE_EQUALS) return '=';
  return 0;
}

}  // namespace

std::optional<InputEvent> KeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode,
                                     uint16_t modifiers) {
  KeyStroke stroke;
  stroke.held = ModifiersOf(modifiers);
  stroke.pause = scancode == SDL_SCANCODE_PAUSE;
  stroke.key = KeyOf(KeypadAsGrey(scancode, modifiers));
  stroke.place = PlaceOf(scancode);
  if (keycode >= SDLK_a && keycode <= SDLK_z) stroke.letter = static_cast<char>(keycode);
  // The right Alt alone is AltGr on most layouts: what it types arrives as
  // text.
  stroke.alt_graph = (modifiers & KMOD_RALT) && !(modifiers & KMOD_LALT);
  std::optional<BiosKey> key = StrokeKey(stroke);
  if (!key) return std::nullopt;
  return KeyEvent(*key);
}

std::vector<InputEvent> TextKeys(std::string_view utf8) {
  std::vector<InputEvent> keys;
  for (size_t pos = 0; pos < utf8.size();) {
    if (std::optional<BiosKey> key = TypedCharacter(NextUtf8(utf8, pos))) {
      keys.push_back(KeyEvent(*key));
    }
  }
  return keys;
}

bool TextWanted(uint16_t modifiers) {
  return !(modifiers & KMOD_LALT);
}

}  // namespace platform::window
