/*
 * Turns a display into RGBA pixels and works out which frame numbers cover one blink cycle. A
 * caller renders each phase by setting the display's frame before RenderFrame. The size functions
 * and RenderFrame all ask PresentedFrame, so canvas and pixels agree.
 */
#include "web_frame.h"

#include "frontends/monitor.h"
#include "frontends/render.h"

namespace platform::web {

int FrameWidth(int cell_width) {
  return PresentedFrame(cell_width, false).width;
}

int FrameHeight(int cell_width, bool four_thirds) {
  return PresentedFrame(cell_width, four_thirds).height;
}

BlinkPhases PhasesOf(const DisplayState& display) {
  BlinkPhases phases;
  phases.first = display.frame;
  if (display.graphics) return phases;
  bool cells_blink = false;
  // Attribute bytes sit at the odd offsets; one with bit 7 set is enough to end the scan.
  for (size_t i = 1; i < kTextScreenBytes && !cells_blink; i += 2) {
    cells_blink = (display.text_cells[i] & 0x80) != 0;
  }
  // The cursor turns every 8 frames, blinking cells every 16 (cell_look.h);
  // with both, four phases of 8 frames make the whole cycle.
  if (display.cursor_visible && (display.cursor_start & 0x20) == 0) {
    phases.count = cells_blink ? 4 : 2;
    phases.step = 8;
  } else if (cells_blink) {
    phases.count = 2;
    phases.step = 16;
  } else {
    return phases;
  }
  uint64_t cycle = phases.step * static_cast<uint64_t>(phases.count);
  // Rounded down to a multiple of the cycle, so the phases come out in the same order whenever the
  // display was taken: with 4 phases of 8, frame 70 gives 64.
  phases.first = display.frame - display.frame % cycle;
  return phases;
}

void RenderFrame(const DisplayState& display, int cell_width, bool four_thirds, Frame& frame) {
  FrameSize size = PresentedFrame(cell_width, four_thirds);
  RgbImage image = ScaleByArea(RenderMonitor(display, cell_width), size.width, size.height);
  frame.width = image.width;
  frame.height = image.height;
  frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
  const uint8_t* from = image.pixels.data();
  uint8_t* to = frame.rgba.data();
  // Three bytes in, four out; alpha is always opaque.
  for (size_t i = 0; i < static_cast<size_t>(frame.width) * frame.height; ++i, from += 3, to += 4) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = 255;
  }
}

}  // namespace platform::web
