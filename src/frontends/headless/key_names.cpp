/*
 * Resolves a script's key name to its ASCII and scan code. NamedKey tries Space, then the fixed
 * table, then a letter or digit with modifiers, then the function keys. Apart from Space, the
 * codes come from the shared input rules, so a change there changes scripts too.
 */
#include "key_names.h"

#include "frontends/input_rules.h"

namespace platform::headless {
namespace {

struct NamedKeyEntry {
  std::string_view name;
  PcKey key;
};

constexpr NamedKeyEntry kNamedKeys[] = {
    {"Enter", PcKey::Enter}, {"Esc", PcKey::Esc},
    {"Tab", PcKey::Tab},     {"Backspace", PcKey::Backspace},
    {"Home", PcKey::Home},   {"Up", PcKey::Up},
    {"PgUp", PcKey::PgUp},   {"Left", PcKey::Left},
    {"Right", PcKey::Right}, {"End", PcKey::End},
    {"Down", PcKey::Down},   {"PgDn", PcKey::PgDn},
    {"Ins", PcKey::Ins},     {"Del", PcKey::Del},
};

KeyCode CodeOf(BiosKey key) {
  return KeyCode{key.ascii, key.scan};
}

// F1-F10, alone or with one of Shift, Ctrl and Alt.
std::optional<KeyCode> FunctionKeyNamed(std::string_view name) {
  struct Family {
    std::string_view prefix;
    uint8_t modifiers;
  } families[] = {{"Shift-F", kShiftHeld}, {"Ctrl-F", kCtrlHeld}, {"Alt-F", kAltHeld}, {"F", 0}};
  for (const Family& family : families) {
    if (!name.starts_with(family.prefix)) continue;
    std::string_view digits = name.substr(family.prefix.size());
    // One or two digits with no leading zero: F01 and F0 are refused, while F10 reads as 1 * 10 +
    // 0.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int number = 0;
    for (char d : digits) {
      if (d < '0' || d > '9') return std::nullopt;
      number = number * 10 + (d - '0');
    }
    if (number < 1 || number > 10) return std::nullopt;
    // The result is used untested, so KeyWithModifiers must have a code for F1 to F10 with each of
    // these modifiers.
    return CodeOf(*KeyWithModifiers(FunctionKey(number), family.modifiers));
  }
  return std::nullopt;
}

// Ctrl-x, Alt-x and Ctrl-Alt-x for a letter (Alt also with a digit): the
// letter keys with their modifiers, by the same rule as a keyboard's.
std::optional<KeyCode> LetterKeyNamed(std::string_view name) {
  struct Family {
    std::string_view prefix;
    uint8_t modifiers;
  } families[] = {{"Ctrl-Alt-", kCtrlHeld | kAltHeld}, {"Ctrl-", kCtrlHeld}, {"Alt-", kAltHeld}};
  for (const Family& family : families) {
    // Exactly one character must follow the prefix. That keeps Ctrl-Alt-x from matching Ctrl- and
    // lets Ctrl-F3 go on to the function keys.
    if (!name.starts_with(family.prefix) || name.size() != family.prefix.size() + 1) continue;
    char key = name.back();
    bool letter = key >= 'a' && key <= 'z';
    bool digit = key >= '0' && key <= '9';
    // Letters must be lower case, and a digit works with Alt alone: Alt-5 passes, Ctrl-5 and
    // Ctrl-Alt-5 do not.
    if (!letter && !(digit && family.modifiers == kAltHeld)) return std::nullopt;
    KeyStroke stroke;
    stroke.place = key;
    stroke.letter = letter ? key : 0;
    stroke.held = family.modifiers;
    if (std::optional<BiosKey> bios = StrokeKey(stroke)) return CodeOf(*bios);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyCode> NamedKey(std::string_view name) {
  if (name == "Space") return KeyCode{' ', platform::TypedScan(' ')};
  for (const NamedKeyEntry& entry : kNamedKeys) {
    if (entry.name == name) return CodeOf(*KeyWithModifiers(entry.key, 0));
  }
  if (std::optional<KeyCode> key = LetterKeyNamed(name)) return key;
  return FunctionKeyNamed(name);
}

}  // namespace platform::headless
