// The input rules every frontend shares, so that the same key or pointer
// reaches the program as the same bytes whichever frontend read it. A
// frontend maps only its own identifiers (SDL scan codes, terminal bytes,
// DOM key codes, script tokens) onto a KeyStroke or a typed character.
//
// - A typed character carries the scan code of the key that types it on a
//   US layout (what a PC keyboard's BIOS stores for that key), or 0 for a
//   byte no key types (entered with Alt and the keypad).
// - Ctrl and Alt held together count as Alt, as the BIOS goes by Alt before
//   Ctrl; AltGr (the right Alt of most layouts) types characters, which
//   arrive as text, so a stroke with AltGr makes no key of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "frontends/pc_keys.h"

namespace platform {

struct KeyStroke {
  std::optional<PcKey> key;  // a key that types no character of its own
  // Or a typing key, by the character it types on a US layout ('a'-'z',
  // '0'-'9', '-', '='), with the letter the user's layout puts on it
  // ('a'-'z', 0 when it is no letter): Ctrl goes by the letter, the scan
  // code by the place.
  char place = 0;
  char letter = 0;
  uint8_t held = 0;        // kShiftHeld, kCtrlHeld and kAltHeld
  bool alt_graph = false;  // AltGr held: the stroke types text instead
  bool pause = false;      // the Pause key (Ctrl with it is the break)
};

// What the BIOS stores for the stroke; nothing where it stores nothing, and
// for a typing key without Ctrl or Alt (its character arrives as text).
std::optional<BiosKey> StrokeKey(const KeyStroke& stroke);

// A typed code-page byte with its key's scan code.
BiosKey TypedKey(uint8_t code);
// A typed character through the code page; nothing for one it lacks (and
// for code 0, which no key types).
std::optional<BiosKey> TypedCharacter(char32_t character);

}  // namespace platform
