// How an attribute byte looks on a terminal: the colour adapter's 16
// foreground and 8 background colours with blink, or a monochrome adapter's
// normal, bright, underlined, inverse, blinking and hidden text.
#pragma once

#include <cstdint>

namespace platform::term {

// One cell's look, packed so that cells compare cheaply: bits 0-3 the
// foreground colour, 4-6 the background, 7 blink, 8 underline, 9 hidden
// (drawn as a blank).
using CellStyle = uint16_t;

constexpr CellStyle kStyleBlink = 1 << 7;
constexpr CellStyle kStyleUnderline = 1 << 8;
constexpr CellStyle kStyleHidden = 1 << 9;

constexpr uint8_t StyleForeground(CellStyle style) {
  return style & 0x0F;
}
constexpr uint8_t StyleBackground(CellStyle style) {
  return (style >> 4) & 0x07;
}

// A colour adapter: the attribute as it is (blink bit 7 blinks).
constexpr CellStyle ColourStyle(uint8_t attribute) {
  return attribute;
}
// A monochrome adapter decodes the same byte its own way.
CellStyle MonoStyle(uint8_t attribute);

// The text-mode mouse pointer: the driver keeps the character and inverts
// the colours (screen mask 77h, cursor mask 77h), so blink and bright go.
constexpr uint8_t PointerAttribute(uint8_t attribute) {
  return static_cast<uint8_t>((attribute & 0x77) ^ 0x77);
}

}  // namespace platform::term
