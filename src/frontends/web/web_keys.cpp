#include "web_keys.h"

#include "frontends/pc_keys.h"
#include "platform/codepage.h"

namespace platform::web {
namespace {

// The DOM key names (KeyboardEvent.key, which already follows Num Lock:
// the keypad's 8 is "ArrowUp" with Num Lock off) that are PC keys of their
// own. F11 stays the browser's full-screen key.
constexpr std::pair<std::string_view, PcKey> kKeys[] = {
    {"Escape", PcKey::Esc},
    {"Enter", PcKey::Enter},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"F12", PcKey::F12},
    {"Home", PcKey::Home},
    {"ArrowUp", PcKey::Up},
    {"PageUp", PcKey::PgUp},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},
    {"PageDown", PcKey::PgDn},
    {"Insert", PcKey::Ins},
    {"Delete", PcKey::Del},
};

uint8_t HeldOf(uint8_t modifiers) {
  uint8_t held = 0;
  if (modifiers & kDomShift) held |= kShiftHeld;
  if (modifiers & kDomCtrl) held |= kCtrlHeld;
  if (modifiers & kDomAlt) held |= kAltHeld;
  return held;
}

std::optional<InputEvent> Named(std::string_view code, std::string_view key, uint8_t held) {
  for (auto [name, pc_key] : kKeys) {
    if (name != key) continue;
    if (pc_key == PcKey::Enter && code == "NumpadEnter") pc_key = PcKey::KeypadEnter;
    if (std::optional<BiosKey> bios = KeyWithModifiers(pc_key, held)) return KeyEvent(*bios);
    return std::nullopt;
  }
  return std::nullopt;
}

// The place of a letter or digit-row key ("KeyA", "Digit1", "Minus") as the
// character it types on a US layout, 0 for other keys.
char PlaceOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  if (code.size() == 6 && code.starts_with("Digit")) return code[5];
  if (code == "Minus") return '-';
  if (code == "Equal") return '=';
  return 0;
}

// Ctrl with a letter key, Alt with a letter or digit-row key. The letter is
// the layout's where it is one, the scan code the key's place.
std::optional<InputEvent> LetterCombination(std::string_view code, std::string_view key,
                                            uint8_t held) {
  char place = PlaceOf(code);
  if (place == 0) return std::nullopt;
  if (held & kAltHeld) {
    if (std::optional<BiosKey> bios = AltCharacter(place)) return KeyEvent(*bios);
    return std::nullopt;
  }
  if (place < 'a' || place > 'z') return std::nullopt;
  char letter = place;
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') letter = key[0];
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') letter = static_cast<char>(key[0] + 32);
  return KeyEvent(CtrlLetter(letter, TypedScan(static_cast<uint8_t>(place))));
}

// One typed character in the code page, with the scan code of its key.
std::optional<InputEvent> Typed(std::string_view key) {
  size_t at = 0;
  char32_t ch = NextUtf8(key, at);
  if (at != key.size()) return std::nullopt;  // a name such as "Shift", not a character
  std::optional<uint8_t> code = CodePageFromUnicode(ch);
  if (!code) return std::nullopt;
  return KeyEvent({*code, TypedScan(*code)});
}

}  // namespace

std::optional<InputEvent> KeyFromDom(std::string_view code, std::string_view key,
                                     uint8_t modifiers) {
  // The desktop's and the browser's own combinations.
  if (modifiers & kDomMeta) return std::nullopt;
  if (code == "Pause" && (modifiers & kDomCtrl)) return KeyEvent(CtrlBreak());
  // AltGr types characters (some systems report it as Ctrl and Alt as well).
  if (modifiers & kDomAltGraph) modifiers &= static_cast<uint8_t>(~(kDomCtrl | kDomAlt));
  uint8_t held = HeldOf(modifiers);
  if ((held & kCtrlHeld) && (held & kAltHeld)) return std::nullopt;
  if (std::optional<InputEvent> named = Named(code, key, held)) return named;
  if (held & (kCtrlHeld | kAltHeld)) return LetterCombination(code, key, held);
  return Typed(key);
}

}  // namespace platform::web
