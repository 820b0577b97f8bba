#include "web_keys.h"

#include "frontends/input_rules.h"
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

std::optional<PcKey> Named(std::string_view code, std::string_view key) {
  for (auto [name, pc_key] : kKeys) {
    if (name != key) continue;
    if (pc_key == PcKey::Enter && code == "NumpadEnter") return PcKey::KeypadEnter;
    return pc_key;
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

// The letter the layout puts on the key, when the key types one.
char LetterOf(std::string_view key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return key[0];
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return static_cast<char>(key[0] + 32);
  return 0;
}

// One typed character in the code page, with the scan code of its key.
std::optional<InputEvent> Typed(std::string_view key) {
  size_t at = 0;
  char32_t ch = NextUtf8(key, at);
  if (at != key.size()) return std::nullopt;  // a name such as "Shift", not a character
  std::optional<BiosKey> typed = TypedCharacter(ch);
  if (!typed) return std::nullopt;
  return KeyEvent(*typed);
}

}  // namespace

std::optional<InputEvent> KeyFromDom(std::string_view code, std::string_view key,
                                     uint8_t modifiers) {
  // The desktop's and the browser's own combinations.
  if (modifiers & kDomMeta) return std::nullopt;
  // AltGr types characters (some systems report it as Ctrl and Alt as well).
  bool alt_graph = (modifiers & kDomAltGraph) != 0;
  if (alt_graph) modifiers &= static_cast<uint8_t>(~(kDomCtrl | kDomAlt));
  KeyStroke stroke;
  stroke.held = HeldOf(modifiers);
  stroke.pause = code == "Pause";
  stroke.key = Named(code, key);
  stroke.place = PlaceOf(code);
  stroke.letter = LetterOf(key);
  stroke.alt_graph = alt_graph;
  if (stroke.pause || stroke.key || (stroke.held & (kCtrlHeld | kAltHeld))) {
    std::optional<BiosKey> bios = StrokeKey(stroke);
    if (!bios) return std::nullopt;
    return KeyEvent(*bios);
  }
  return Typed(key);
}

}  // namespace platform::web
