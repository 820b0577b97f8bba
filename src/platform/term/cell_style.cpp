/*
 * Maps a monochrome attribute byte to the packed cell style.
 */
#include "platform/term/cell_style.h"

namespace platform::term {

CellStyle MonoStyle(uint8_t attribute) {
  uint8_t foreground = attribute & 0x07;
  uint8_t background = (attribute >> 4) & 0x07;
  CellStyle blink = (attribute & 0x80) ? kStyleBlink : 0;
  uint8_t bright = (attribute & 0x08) ? 15 : 7;
  // Tested before hidden, since inverse also has foreground 0; 78h gives 70h, dropping the bright
  // bit, and F0h keeps its blink.
  if (background == 7 && foreground == 0) return static_cast<CellStyle>(0x70 | blink);  // inverse
  if (foreground == 0) return kStyleHidden;  // black on black whatever the other bits say
  CellStyle style = static_cast<CellStyle>(bright | blink);
  if (foreground == 1) style |= kStyleUnderline;
  return style;
}

}  // namespace platform::term
