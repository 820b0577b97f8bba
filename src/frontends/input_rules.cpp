/*
 * Turns a key stroke or a typed character into a BIOS key, or into nothing when no key results.
 * StrokeKey's tests run in order, so a pause or named key is settled before any character is
 * looked at.
 */
#include "frontends/input_rules.h"

#include "platform/codepage.h"

namespace platform {
namespace {

bool IsLetter(char c) {
  return c >= 'a' && c <= 'z';
}

}  // namespace

std::optional<BiosKey> StrokeKey(const KeyStroke& stroke) {
  uint8_t held = stroke.held;
  if (stroke.pause) {
    if (held & kCtrlHeld) return CtrlBreak();
    return std::nullopt;
  }
  if (stroke.key) return KeyWithModifiers(*stroke.key, held);
  if (stroke.place == 0 || stroke.alt_graph) return std::nullopt;
  if (held & kAltHeld) return AltCharacter(stroke.place);
  if ((held & kCtrlHeld) && IsLetter(stroke.place)) {
    // The scan code follows the key's place, the ASCII code the letter typed: place 'q' with
    // letter 'a' gives code 1, scan 16.
    char letter = IsLetter(stroke.letter) ? stroke.letter : stroke.place;
    return CtrlLetter(letter, TypedScan(static_cast<uint8_t>(stroke.place)));
  }
  return std::nullopt;
}

BiosKey TypedKey(uint8_t code) {
  return BiosKey{code, TypedScan(code)};
}

std::optional<BiosKey> TypedCharacter(char32_t character) {
  std::optional<uint8_t> code = CodePageFromUnicode(character);
  if (!code || *code == 0) return std::nullopt;
  return TypedKey(*code);
}

}  // namespace platform
