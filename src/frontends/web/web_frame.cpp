#include "web_frame.h"

#include "frontends/render.h"

namespace platform::web {
namespace {

void Put(Frame& frame, int x, int y, const uint8_t* rgb) {
  uint8_t* out = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
  out[0] = rgb[0];
  out[1] = rgb[1];
  out[2] = rgb[2];
  out[3] = 255;
}

// The monitor's picture in the middle of the frame, black around it: mode
// 13h's 640 columns inside a frame as wide as 9-dot text.
void CopyCentred(const RgbImage& image, Frame& frame) {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  int left = (frame.width - image.width) / 2;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      int source_x = x - left;
      bool inside = source_x >= 0 && source_x < image.width && y < image.height;
      const uint8_t* rgb =
          inside ? &image.pixels[(static_cast<size_t>(y) * image.width + source_x) * 3] : kBlack;
      Put(frame, x, y, rgb);
    }
  }
}

}  // namespace

BlinkPhases PhasesOf(const DisplayState& display) {
  BlinkPhases phases;
  phases.first = display.frame;
  if (display.graphics) return phases;
  bool cells_blink = false;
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
  phases.first = display.frame - display.frame % cycle;
  return phases;
}

void RenderFrame(const DisplayState& display, int cell_width, Frame& frame) {
  frame.width = TextWidth(cell_width);
  frame.height = kFrameHeight;
  frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
  CopyCentred(RenderMonitor(display, cell_width), frame);
}

}  // namespace platform::web
