// How every presentation of the screen is derived from the machine's own
// pixels (what RenderDisplay draws and the headless `shot` writes: text
// 720x400 or 640x400, mode 13h 320x200). The window, the page and their
// tests all go through these functions, so they cannot disagree.
//
// 1. The monitor frame (MonitorImage). A VGA sends mode 13h's 320 pixels in
//    the line time of mode 3's 720 dots, and 400 lines at 70 Hz in both
//    modes, so a picture fills the area the text fills. The frame is
//    TextWidth(cell_width) x 400 in both modes: text is the shot itself;
//    mode 13h has each line doubled and its 320 columns spread evenly over
//    the frame's width (2.25 frame pixels each for 720, exactly 2 for 640)
//    by ScaleByArea.
// 2. Any size (ScaleByArea of the frame): each target pixel is the average
//    of the frame pixels under it, each weighted by how much of the target
//    pixel it covers. Where the factor is a whole number that is every
//    pixel repeated that many times; otherwise each source pixel still gets
//    the same share of the target (whole pixels, with at most one blended
//    pixel at each edge), so a stroke one scan line thick is drawn equally
//    thick wherever it is.
// 3. 4:3 (PresentedFrame): the frame drawn three quarters as high as it is
//    wide, 720x540 (640x480 with 8-dot cells) at scale 1, each of the 400
//    lines 1.35 rows high.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/render.h"

namespace platform {

constexpr int kMonitorLines = 400;

struct FrameSize {
  int width = 0, height = 0;
};

// The presentation's size at scale 1: the monitor frame, or its 4:3 shape.
constexpr FrameSize PresentedFrame(int cell_width, bool four_thirds) {
  int width = TextWidth(cell_width);
  return {width, four_thirds ? width * 3 / 4 : kMonitorLines};
}

// The monitor frame of a shot (as RenderDisplay draws it).
RgbImage MonitorImage(RgbImage shot, int cell_width);
// The picture the VGA sends to the monitor, as the window and the page show
// it: MonitorImage of RenderDisplay, TextWidth x 400 in both modes.
RgbImage RenderMonitor(const DisplayState& display, int cell_width);

// The image resampled to width x height by area (see above). Images of up
// to 4M pixels (a screen is far less); a larger one gives black.
RgbImage ScaleByArea(const RgbImage& image, int width, int height);

// Rows first .. end - 1 of ScaleByArea(image, width, height), RGB, into
// out: what a frontend that redraws a band of rows needs.
void ScaleRowsByArea(const RgbImage& image, int width, int height, int first, int end,
                     std::vector<uint8_t>& out);

// The target rows (of target_size) that source rows first .. end - 1 (of
// source_size) reach: what must be redrawn when those source rows change.
struct RowSpan {
  int first = 0, end = 0;
};
RowSpan TargetRows(int first, int end, int source_size, int target_size);

}  // namespace platform
