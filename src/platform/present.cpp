// Presents the display to the frontend only when something it shows has
// changed since the last present.
#include <cstring>

#include "machine_internal.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/vga.h"

namespace platform {
namespace {

// The cursor's phase turns every 8 frames, that of blinking characters
// every 16 (see render.h); a frontend that draws the blink is presented at
// each turn.
constexpr uint64_t kCursorBlinkFrames = 8;
constexpr uint64_t kCharBlinkFrames = 16;

struct Presented {
  bool valid = false;
  DisplayState state;
  uint64_t blink_period = 0;  // BlinkPeriodFrames of the presented display
  uint64_t blink_step = 0;
  uint8_t text[kTextScreenBytes] = {};
  uint8_t pixels[kVgaPixelBytes] = {};
  uint8_t dac[kDacBytes] = {};
};

Presented last;

DisplayState CurrentDisplay() {
  DisplayState display;
  display.graphics = VideoMode() == kGraphicsMode;
  display.monochrome_adapter = Options().adapter == Adapter::Monochrome;
  display.text_cells = internal::DisplayedText();
  display.cursor_column = internal::CursorColumn();
  display.cursor_row = internal::CursorRow();
  CursorShape shape = DisplayedCursor();
  display.cursor_start = shape.start;
  display.cursor_end = shape.end;
  display.cursor_visible = (shape.start & 0x20) == 0;
  display.pointer_visible = internal::PointerVisible();
  // The driver draws its text pointer on whole cells.
  uint16_t mask = display.graphics ? 0xFFFF : 0xFFF8;
  display.pointer_x = internal::PointerX() & mask;
  display.pointer_y = internal::PointerY() & mask;
  display.vga_pixels = internal::VgaMemory();
  display.dac = DacPalette();
  // The platform's own look at the clock: not the program watching time.
  display.frame = internal::FrameOf(internal::NowNs());
  display.document = internal::DocumentShown();
  return display;
}

// Frames between two blink edges of what the display shows, for a frontend
// that draws blinking itself; 0 when nothing on it blinks.
uint64_t BlinkPeriodFrames(const DisplayState& display) {
  Frontend* frontend = internal::ActiveFrontend();
  if (display.graphics || !frontend || !frontend->DrawsBlink()) return 0;
  if (display.cursor_visible) return kCursorBlinkFrames;
  for (size_t i = 1; i < kTextScreenBytes; i += 2) {
    if (display.text_cells[i] & 0x80) return kCharBlinkFrames;
  }
  return 0;
}

bool SameFrame(const DisplayState& a, const DisplayState& b) {
  if (a.document.serial != b.document.serial || a.document.top_line != b.document.top_line) {
    return false;
  }
  if (a.graphics != b.graphics || a.pointer_visible != b.pointer_visible ||
      a.pointer_x != b.pointer_x || a.pointer_y != b.pointer_y) {
    return false;
  }
  if (a.graphics) {
    return std::memcmp(last.pixels, a.vga_pixels, kVgaPixelBytes) == 0 &&
           std::memcmp(last.dac, a.dac, kDacBytes) == 0;
  }
  return a.monochrome_adapter == b.monochrome_adapter && a.cursor_row == b.cursor_row &&
         a.cursor_column == b.cursor_column && a.cursor_start == b.cursor_start &&
         a.cursor_end == b.cursor_end &&
         std::memcmp(last.text, a.text_cells, kTextScreenBytes) == 0;
}

}  // namespace

void PresentIfChanged() {
  Frontend* frontend = internal::ActiveFrontend();
  if (!frontend) return;
  DisplayState display = CurrentDisplay();
  uint64_t period = BlinkPeriodFrames(display);
  uint64_t blink_step = period ? display.frame / period : 0;
  if (last.valid && period == last.blink_period && blink_step == last.blink_step &&
      SameFrame(display, last.state)) {
    return;
  }
  frontend->Present(display);
  last.valid = true;
  last.state = display;
  last.blink_period = period;
  last.blink_step = blink_step;
  if (display.graphics) {
    std::memcpy(last.pixels, display.vga_pixels, kVgaPixelBytes);
    std::memcpy(last.dac, display.dac, kDacBytes);
  } else {
    std::memcpy(last.text, display.text_cells, kTextScreenBytes);
  }
}

namespace internal {

void ResetPresent() {
  last.valid = false;
}

uint64_t NextBlinkEdgeNs(uint64_t now_ns) {
  if (!last.valid || last.blink_period == 0) return UINT64_MAX;
  uint64_t frame = FrameOf(now_ns);
  return FrameStartNs((frame / last.blink_period + 1) * last.blink_period);
}

}  // namespace internal
}  // namespace platform
