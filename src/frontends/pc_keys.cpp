#include "frontends/pc_keys.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

// One key's (ascii, scan) with no modifier, Shift, Ctrl and Alt, as INT 16h
// returns them (set-1 scan codes, the enhanced keyboard's extended codes).
// A pair of zeros: the BIOS stores nothing for that combination.
struct KeyRow {
  uint8_t codes[4][2];
};

// Indexed by PcKey. Shifted cursor keys give the plain code, as on a PC.
constexpr std::array<KeyRow, 27> kKeys = {{
    {{{27, 1}, {27, 1}, {27, 1}, {0, 1}}},       // Esc
    {{{13, 28}, {13, 28}, {10, 28}, {0, 28}}},   // Enter
    {{{13, 28}, {13, 28}, {10, 28}, {0, 166}}},  // KeypadEnter
    {{{8, 14}, {8, 14}, {127, 14}, {0, 14}}},    // Backspace
    {{{9, 15}, {0, 15}, {0, 148}, {0, 165}}},    // Tab
    {{{0, 59}, {0, 84}, {0, 94}, {0, 104}}},     // F1
    {{{0, 60}, {0, 85}, {0, 95}, {0, 105}}},     // F2
    {{{0, 61}, {0, 86}, {0, 96}, {0, 106}}},     // F3
    {{{0, 62}, {0, 87}, {0, 97}, {0, 107}}},     // F4
    {{{0, 63}, {0, 88}, {0, 98}, {0, 108}}},     // F5
    {{{0, 64}, {0, 89}, {0, 99}, {0, 109}}},     // F6
    {{{0, 65}, {0, 90}, {0, 100}, {0, 110}}},    // F7
    {{{0, 66}, {0, 91}, {0, 101}, {0, 111}}},    // F8
    {{{0, 67}, {0, 92}, {0, 102}, {0, 112}}},    // F9
    {{{0, 68}, {0, 93}, {0, 103}, {0, 113}}},    // F10
    {{{0, 133}, {0, 135}, {0, 137}, {0, 139}}},  // F11
    {{{0, 134}, {0, 136}, {0, 138}, {0, 140}}},  // F12
    {{{0, 71}, {0, 71}, {0, 119}, {0, 151}}},    // Home
    {{{0, 72}, {0, 72}, {0, 141}, {0, 152}}},    // Up
    {{{0, 73}, {0, 73}, {0, 132}, {0, 153}}},    // PgUp
    {{{0, 75}, {0, 75}, {0, 115}, {0, 155}}},    // Left
    {{{0, 77}, {0, 77}, {0, 116}, {0, 157}}},    // Right
    {{{0, 79}, {0, 79}, {0, 117}, {0, 159}}},    // End
    {{{0, 80}, {0, 80}, {0, 145}, {0, 160}}},    // Down
    {{{0, 81}, {0, 81}, {0, 118}, {0, 161}}},    // PgDn
    {{{0, 82}, {0, 82}, {0, 146}, {0, 162}}},    // Ins
    {{{0, 83}, {0, 83}, {0, 147}, {0, 163}}},    // Del
}};

// The US keyboard rows, each from its first scan code; unshifted and
// shifted characters share their key's code.
struct TypingRow {
  std::string_view plain, shifted;
  uint8_t first_scan;
};
constexpr TypingRow kTypingRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

constexpr uint8_t kSpaceScan = 57;
// Alt with the digit row (1 … 0, -, =) has codes of its own, 120 to 131.
constexpr uint8_t kAltDigitRowOffset = 118;

int ModifierColumn(uint8_t modifiers) {
  if (modifiers & kAltHeld) return 3;
  if (modifiers & kCtrlHeld) return 2;
  if (modifiers & kShiftHeld) return 1;
  return 0;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

PcKey FunctionKey(int number) {
  if (number < 1 || number > 12) return PcKey::F1;
  return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1);
}

std::optional<BiosKey> KeyWithModifiers(PcKey key, uint8_t modifiers) {
  const uint8_t* code = kKeys[static_cast<size_t>(key)].codes[ModifierColumn(modifiers)];
  if (code[0] == 0 && code[1] == 0) return std::nullopt;
  return BiosKey{code[0], code[1]};
}

BiosKey CtrlLetter(char letter, uint8_t scan) {
  letter = Lower(letter);
  return BiosKey{static_cast<uint8_t>(letter - 'a' + 1), scan, letter == 'c'};
}

std::optional<BiosKey> AltCharacter(char key) {
  key = Lower(key);
  bool letter = key >= 'a' && key <= 'z';
  bool digit_row = (key >= '0' && key <= '9') || key == '-' || key == '=';
  if (!letter && !digit_row) return std::nullopt;
  uint8_t scan = TypedScan(static_cast<uint8_t>(key));
  return BiosKey{0, static_cast<uint8_t>(digit_row ? scan + kAltDigitRowOffset : scan)};
}

InputEvent KeyEvent(const BiosKey& key) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.ascii = key.ascii;
  event.scan = key.scan;
  event.ctrl_break = key.ctrl_break;
  return event;
}

BiosKey CtrlBreak() {
  return BiosKey{3, 0, true};
}

uint8_t TypedScan(uint8_t code) {
  if (code == ' ') return kSpaceScan;
  for (const TypingRow& row : kTypingRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      size_t at = keys.find(static_cast<char>(code));
      if (at != std::string_view::npos) return static_cast<uint8_t>(row.first_scan + at);
    }
  }
  return 0;
}

}  // namespace platform
