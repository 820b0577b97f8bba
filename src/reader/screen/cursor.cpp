#include "platform/bios_video.h"
#include "screen/frame.h"

// Bit 5 of the start scan line switches the hardware cursor off; the rest of
// the shape is kept so that showing it again restores it.
void HideCursor() {
  platform::CursorShape shape = platform::ReadCursorShape();
  platform::SetCursorShape(static_cast<uint8_t>(shape.start | 0x20), shape.end);
}

void ShowCursor() {
  platform::CursorShape shape = platform::ReadCursorShape();
  platform::SetCursorShape(static_cast<uint8_t>(shape.start & 0x1F), shape.end);
}
