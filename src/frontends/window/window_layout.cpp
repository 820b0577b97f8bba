/*
 * Turns window and desktop sizes into a scale and a centred rectangle for the screen. TextFrame
 * supplies the scale 1 shape the rest is derived from. Drawing and mouse input must share one
 * ContentRect, or pointer and picture drift apart.
 */
#include "window_layout.h"

#include <algorithm>

#include "frontends/monitor.h"

namespace platform::window {

FrameShape TextFrame(int cell_width, bool four_thirds) {
  FrameSize size = PresentedFrame(cell_width, four_thirds);
  return {size.width, size.height, !four_thirds};
}

int ChooseScale(int requested_scale, int desktop_width, int desktop_height, int cell_width,
                bool four_thirds) {
  if (requested_scale > 0) return requested_scale;
  FrameShape frame = TextFrame(cell_width, four_thirds);
  // A 1920x1080 desktop and a 720x400 frame give min(1728 / 720, 972 / 400) = 2; a 0x0 desktop
  // gives 0, raised to 1.
  int fit = std::min(desktop_width * 9 / 10 / frame.width, desktop_height * 9 / 10 / frame.height);
  return std::max(fit, 1);
}

int FitScale(int window_width, int window_height, const FrameShape& frame) {
  int fit = std::min(window_width / frame.width, window_height / frame.height);
  return std::max(fit, 1);
}

Rect ContentRect(int window_width, int window_height, const FrameShape& frame) {
  Rect rect;
  if (frame.whole_scales) {
    int scale = FitScale(window_width, window_height, frame);
    rect.width = frame.width * scale;
    rect.height = frame.height * scale;
  } else {
    // As high as the window, or as wide, whichever is reached first.
    int64_t height = window_height;
    // Adding half the divisor rounds to nearest. A 1000x1000 window with a 720x540 frame gives
    // width 1333, too wide, so it becomes 1000x750.
    int64_t width = (height * frame.width + frame.height / 2) / frame.height;
    if (width > window_width) {
      width = window_width;
      height = (width * frame.height + frame.width / 2) / frame.width;
    }
    rect.width = static_cast<int>(std::max<int64_t>(width, frame.width));
    rect.height = static_cast<int>(std::max<int64_t>(height, frame.height));
  }
  // Negative in a window smaller than the frame, which then overhangs both sides.
  rect.x = (window_width - rect.width) / 2;
  rect.y = (window_height - rect.height) / 2;
  return rect;
}

DriverPosition WindowToDriver(int window_x, int window_y, const Rect& content) {
  return PointerToDriver(window_x - content.x, window_y - content.y, content.width, content.height);
}

}  // namespace platform::window
