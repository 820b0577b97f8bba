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

void RenderFrame(const DisplayState& display, int cell_width, bool four_thirds, Frame& frame) {
  FrameSize size = PresentedFrame(cell_width, four_thirds);
  RgbImage image = ScaleByArea(RenderMonitor(display, cell_width), size.width, size.height);
  frame.width = image.width;
  frame.height = image.height;
  frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
  const uint8_t* from = image.pixels.data();
  uint8_t* to = frame.rgba.data();
  for (size_t i = 0; i < static_cast<size_t>(frame.width) * frame.height; ++i, from += 3, to += 4) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = 255;
  }
}

}  // namespace platform::web
