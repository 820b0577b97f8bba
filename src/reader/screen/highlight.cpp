#include "common/appearance.h"
#include "common/state.h"
#include "screen/frame.h"
#include "screen/pointer_guard.h"
#include "screen/text_screen.h"

// An exclusive-or into the background nibble: the same call again restores
// the cells exactly. In the monochrome scheme only the blank cells (code 0
// or 255) change, so the letters of the line keep their attributes.
void ToggleHighlight(uint8_t first_column, uint8_t row, uint8_t last_column) {
  PointerHidden hidden;
  uint8_t mask = static_cast<uint8_t>((HighlightMask & 0x0F) << 4);
  for (int column = first_column; column <= last_column; ++column) {
    uint8_t ch = GetChar(row, column);
    if (DisplayScheme == kMonochromeDisplay && ch != 0 && ch != 255) continue;
    PutAttr(row, column, static_cast<uint8_t>(GetAttr(row, column) ^ mask));
  }
}
