// Where the emulated screen sits in the window, and how a window position
// becomes a mouse position in driver units. Pure arithmetic, no SDL.
#pragma once

#include <cstdint>

#include "frontends/pointer_position.h"

namespace platform::window {

// The picture the VGA sends to the monitor: text 720x400 (9-dot cells) or
// 640x400 (8-dot cells); mode 13h's 320x200 goes out doubled both ways as
// 640x400. Both modes thus share the height of 400 lines.
//
// A 4:3 monitor stretched those lines over a screen three quarters as high
// as wide: with four_thirds the frame is that tall (720x540, 640x480) and
// its lines are rows of the image repeated by nearest neighbour, while the
// width stays whole multiples of the image's pixels.
struct FrameShape {
  int width = 720, height = 400;  // in monitor pixels
};
FrameShape TextFrame(int cell_width, bool four_thirds = false);
FrameShape GraphicsFrame(bool four_thirds = false);

// Which image row a content row shows, the content being content_height
// rows over source_height image rows (nearest neighbour, at the row's
// centre), and the first content row that shows source_row or a later one.
// With a whole ratio each image row is that many content rows.
int SourceRow(int content_row, int source_height, int content_height);
int FirstContentRow(int source_row, int source_height, int content_height);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window size of --scale=N for the text frame. Automatic (0): the
// largest N that fits 90% of the desktop, at least 1.
int ChooseScale(int requested_scale, int desktop_width, int desktop_height, int cell_width,
                bool four_thirds = false);

// The largest whole number of window pixels per monitor pixel that fits
// (at least 1), the frame centred, the rest black.
int FitScale(int window_width, int window_height, const FrameShape& frame);
Rect ContentRect(int window_width, int window_height, const FrameShape& frame);

// A window position as PointerToDriver sees it over the content rect.
DriverPosition WindowToDriver(int window_x, int window_y, const Rect& content);

}  // namespace platform::window
