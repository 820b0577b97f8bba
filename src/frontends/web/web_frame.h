// The picture a VGA sends to the monitor, as the page's canvas shows it:
// text 720x400 (9-dot cells) or 640x400 (8-dot cells), drawn by the same
// renderer as the headless shot and the window; mode 13h's picture
// (RenderMonitor) in the middle of the text frame, black around it.
// RGBA, as a canvas takes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend.h"

namespace platform::web {

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// The frame is as wide as text (TextWidth) in both modes: the canvas keeps
// its size.
constexpr int kFrameHeight = 400;

void RenderFrame(const DisplayState& display, int cell_width, Frame& frame);

// The phases of what blinks on a display: count frames, the first at frame
// first, each shown for step frames, then the first again. One phase when
// nothing blinks (a picture, a text screen without cursor or blinking cells).
struct BlinkPhases {
  int count = 1;
  uint64_t step = 0;
  uint64_t first = 0;
};
BlinkPhases PhasesOf(const DisplayState& display);

}  // namespace platform::web
