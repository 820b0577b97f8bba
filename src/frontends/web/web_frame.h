// The picture the page's canvas shows at scale 1: the monitor frame of
// frontends/monitor.h, TextWidth x 400 in both modes (a picture fills the
// text's area), or with four_thirds its 4:3 shape (720x540, 640x480) with
// every line resampled to the same height. The page enlarges the canvas by
// whole numbers. RGBA, as a canvas takes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend.h"

namespace platform::web {

struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// The canvas's size: the frame keeps it in both modes.
int FrameWidth(int cell_width);
int FrameHeight(int cell_width, bool four_thirds);

void RenderFrame(const DisplayState& display, int cell_width, bool four_thirds, Frame& frame);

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
