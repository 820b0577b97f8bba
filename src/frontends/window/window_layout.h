// Where the emulated screen sits in the window, and how a window position
// becomes a mouse position in driver units. Pure arithmetic, no SDL.
#pragma once

#include <cstdint>

#include "frontends/pointer_position.h"

namespace platform::window {

// The frame the window shows at scale 1, in both modes (a picture fills
// the text's area: see frontends/monitor.h): 720x400 (9-dot cells) or
// 640x400 (8-dot cells), or with four_thirds the 4:3 monitor's shape,
// 720x540 or 640x480. A square frame grows by whole numbers; a 4:3 one to
// any size, its lines resampled by area so that all are equally high.
struct FrameShape {
  int width = 720, height = 400;  // at scale 1
  bool whole_scales = true;
};
FrameShape TextFrame(int cell_width, bool four_thirds = false);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window size of --scale=N for the text frame. Automatic (0): the
// largest N that fits 90% of the desktop, at least 1.
int ChooseScale(int requested_scale, int desktop_width, int desktop_height, int cell_width,
                bool four_thirds = false);

// The largest whole number of window pixels per monitor pixel that fits
// (at least 1).
int FitScale(int window_width, int window_height, const FrameShape& frame);
// Where the frame is drawn, centred, the rest black: a square frame at
// FitScale; a 4:3 frame as large as fits with its shape kept (exactly 4:3
// to the pixel where the sizes allow). Never smaller than scale 1.
Rect ContentRect(int window_width, int window_height, const FrameShape& frame);

// A window position as PointerToDriver sees it over the content rect.
DriverPosition WindowToDriver(int window_x, int window_y, const Rect& content);

}  // namespace platform::window
