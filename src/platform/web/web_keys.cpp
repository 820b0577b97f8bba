#include "platform/web/web_keys.h"

#include "platform/codepage.h"

namespace platform::web {
namespace {

enum Shift : uint8_t { kPlain, kShift, kCtrl, kAlt };

// One named key: the BIOS's (ascii, scan) with no modifier, Shift, Ctrl and
// Alt; a pair of zeros where the BIOS gives nothing.
struct BiosKey {
  std::string_view key;
  uint8_t codes[4][2];
};

// Scan codes of the PC keyboard (set 1) as INT 16h returns them. F11 stays
// the browser's full-screen key.
constexpr BiosKey kKeys[] = {
    {"Escape", {{27, 1}, {27, 1}, {27, 1}, {0, 1}}},
    {"Enter", {{13, 28}, {13, 28}, {10, 28}, {0, 28}}},
    {"Backspace", {{8, 14}, {8, 14}, {127, 14}, {0, 14}}},
    {"Tab", {{9, 15}, {0, 15}, {0, 148}, {0, 165}}},
    {"F1", {{0, 59}, {0, 84}, {0, 94}, {0, 104}}},
    {"F2", {{0, 60}, {0, 85}, {0, 95}, {0, 105}}},
    {"F3", {{0, 61}, {0, 86}, {0, 96}, {0, 106}}},
    {"F4", {{0, 62}, {0, 87}, {0, 97}, {0, 107}}},
    {"F5", {{0, 63}, {0, 88}, {0, 98}, {0, 108}}},
    {"F6", {{0, 64}, {0, 89}, {0, 99}, {0, 109}}},
    {"F7", {{0, 65}, {0, 90}, {0, 100}, {0, 110}}},
    {"F8", {{0, 66}, {0, 91}, {0, 101}, {0, 111}}},
    {"F9", {{0, 67}, {0, 92}, {0, 102}, {0, 112}}},
    {"F10", {{0, 68}, {0, 93}, {0, 103}, {0, 113}}},
    {"F12", {{0, 134}, {0, 136}, {0, 138}, {0, 140}}},
    {"Home", {{0, 71}, {0, 71}, {0, 119}, {0, 151}}},
    {"ArrowUp", {{0, 72}, {0, 72}, {0, 141}, {0, 152}}},
    {"PageUp", {{0, 73}, {0, 73}, {0, 132}, {0, 153}}},
    {"ArrowLeft", {{0, 75}, {0, 75}, {0, 115}, {0, 155}}},
    {"ArrowRight", {{0, 77}, {0, 77}, {0, 116}, {0, 157}}},
    {"End", {{0, 79}, {0, 79}, {0, 117}, {0, 159}}},
    {"ArrowDown", {{0, 80}, {0, 80}, {0, 145}, {0, 160}}},
    {"PageDown", {{0, 81}, {0, 81}, {0, 118}, {0, 161}}},
    {"Insert", {{0, 82}, {0, 82}, {0, 146}, {0, 162}}},
    {"Delete", {{0, 83}, {0, 83}, {0, 147}, {0, 163}}},
};

// Set-1 scan codes of the letter keys A..Z and the digit row 1..0, by their
// place on the keyboard (DOM codes "KeyA", "Digit1").
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr uint8_t kCtrlCScan = 46;
constexpr uint8_t kSpaceScan = 57;

InputEvent Key(uint8_t ascii, uint8_t scan) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.ascii = ascii;
  event.scan = scan;
  return event;
}

Shift ShiftOf(uint8_t modifiers) {
  if (modifiers & kDomAlt) return kAlt;
  if (modifiers & kDomCtrl) return kCtrl;
  if (modifiers & kDomShift) return kShift;
  return kPlain;
}

std::optional<InputEvent> Named(std::string_view key, Shift shift) {
  for (const BiosKey& entry : kKeys) {
    if (entry.key != key) continue;
    const uint8_t* code = entry.codes[shift];
    if (code[0] == 0 && code[1] == 0) return std::nullopt;
    return Key(code[0], code[1]);
  }
  return std::nullopt;
}

// The letter of a "KeyA".."KeyZ" code, 0 for other keys.
char LetterOf(std::string_view code) {
  if (code.size() != 4 || !code.starts_with("Key")) return 0;
  char letter = code[3];
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Ctrl with a letter types its control code (Ctrl-C is the break); Alt with
// a letter gives the letter key's scan code alone.
std::optional<InputEvent> LetterCombination(std::string_view code, Shift shift) {
  char letter = LetterOf(code);
  if (letter == 0) return std::nullopt;
  uint8_t scan = kLetterScan[letter - 'A'];
  if (shift == kAlt) return Key(0, scan);
  if (letter == 'C') {
    InputEvent event = Key(3, kCtrlCScan);
    event.ctrl_break = true;
    return event;
  }
  return Key(static_cast<uint8_t>(letter - 'A' + 1), scan);
}

// One typed character: its code-page byte, with the scan code of its key.
std::optional<InputEvent> Typed(std::string_view code, std::string_view key) {
  size_t at = 0;
  char32_t ch = NextUtf8(key, at);
  if (at != key.size()) return std::nullopt;  // a name such as "Shift", not a character
  std::optional<uint8_t> byte = CodePageFromUnicode(ch);
  if (!byte) return std::nullopt;
  uint8_t scan = 0;
  if (char letter = LetterOf(code)) scan = kLetterScan[letter - 'A'];
  if (*byte == ' ') scan = kSpaceScan;
  return Key(*byte, scan);
}

}  // namespace

std::optional<InputEvent> KeyFromDom(std::string_view code, std::string_view key,
                                     uint8_t modifiers) {
  // The desktop's and the browser's own combinations.
  if (modifiers & kDomMeta) return std::nullopt;
  // AltGr types characters (on some systems it reports Ctrl and Alt too).
  if (modifiers & kDomAltGraph) modifiers &= ~(kDomCtrl | kDomAlt);
  Shift shift = ShiftOf(modifiers);
  if (std::optional<InputEvent> named = Named(key, shift)) return named;
  if (shift == kCtrl || shift == kAlt) return LetterCombination(code, shift);
  return Typed(code, key);
}

}  // namespace platform::web
