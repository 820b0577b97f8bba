// The keys of a PC keyboard as its BIOS stores them: a character and the
// key's scan code, or 0 and the scan code for a key that types nothing.
// Every frontend maps its own key identifiers (SDL scan codes, terminal
// sequences, script names, DOM key codes) onto these, so that a key with
// Shift, Ctrl or Alt reaches the program as the same bytes from all of them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/frontend.h"

namespace platform {

// The keys that type no character of their own.
enum class PcKey : uint8_t {
  Esc,
  Enter,
  KeypadEnter,
  Backspace,
  Tab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,
};

// The modifiers held with a key, as bits (xterm numbers them the same way).
// When several are held the BIOS goes by Alt, then Ctrl, then Shift.
constexpr uint8_t kShiftHeld = 1, kAltHeld = 2, kCtrlHeld = 4;

struct BiosKey {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;
  bool ctrl_break = false;  // the Ctrl-Break combination
};

// The key as the frontend boundary's input event.
InputEvent KeyEvent(const BiosKey& key);

// Fn as a key (1 to 12); F1 for anything else.
PcKey FunctionKey(int number);

// What the BIOS stores for the key with these modifiers; Ctrl and Alt
// together count as Alt.
std::optional<BiosKey> KeyWithModifiers(PcKey key, uint8_t modifiers);

// Ctrl with a letter: its control code (Ctrl-C is the break). The letter
// decides the code, the scan code is the key's place (they differ on
// layouts other than US).
BiosKey CtrlLetter(char letter, uint8_t scan);
// Alt with a letter or a digit key: 0 and the key's Alt scan code; nothing
// for other characters.
std::optional<BiosKey> AltCharacter(char key);
// Ctrl-Break (Ctrl with Pause): the break, with no scan code.
BiosKey CtrlBreak();

// The scan code of the key that types this code-page byte on a US layout,
// shifted or not; 0 for bytes no key types (entered with Alt and the keypad).
uint8_t TypedScan(uint8_t code);

}  // namespace platform
