// A cell's look (frontends/cell_look.h) packed for the terminal: the colour
// adapter's 16 foreground and 8 background colours with blink, or a
// monochrome adapter's normal, bright, underlined, inverse, blinking and
// hidden text.
#pragma once

#include <cstdint>

#include "frontends/cell_look.h"

namespace platform::terminal {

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

constexpr CellStyle StyleOf(const CellLook& look) {
  if (look.hidden) return kStyleHidden;
  CellStyle style = static_cast<CellStyle>(look.foreground | look.background << 4);
  if (look.blink) style |= kStyleBlink;
  if (look.underline) style |= kStyleUnderline;
  return style;
}

}  // namespace platform::terminal
