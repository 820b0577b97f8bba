/*
 * Chooses whole-number scales for the picture and maps window positions back to a 640 x 200 grid.
 * ContentRect centres the frame at the scale FitScale finds, and WindowToDriver expects that
 * rectangle for the same window size.
 */
#include "platform/sdl/sdl_layout.h"

#include <algorithm>

namespace platform::sdl {

namespace {

constexpr int kDriverWidth = 640;
constexpr int kDriverHeight = 200;

}  // namespace

FrameShape TextFrame(int cell_width) {
  int width = (cell_width == 8 ? 8 : 9) * 80;
  return {width, 400, width, 400, 1};
}

FrameShape GraphicsFrame() {
  return {640, 400, 320, 200, 2};
}

int ChooseScale(int requested_scale, int desktop_width, int desktop_height, int cell_width) {
  if (requested_scale > 0) return requested_scale;
  FrameShape frame = TextFrame(cell_width);
  // Leaves a tenth of the desktop free: 1920 x 1080 with 9-wide cells gives min(1728 / 720, 972 /
  // 400) = 2.
  int fit = std::min(desktop_width * 9 / 10 / frame.width, desktop_height * 9 / 10 / frame.height);
  return std::max(fit, 1);
}

int FitScale(int window_width, int window_height, const FrameShape& frame) {
  int fit = std::min(window_width / frame.width, window_height / frame.height);
  return std::max(fit, 1);
}

Rect ContentRect(int window_width, int window_height, const FrameShape& frame) {
  int scale = FitScale(window_width, window_height, frame);
  Rect rect;
  rect.width = frame.width * scale;
  rect.height = frame.height * scale;
  // Negative when the window is smaller than the frame at scale 1, which crops both sides evenly.
  rect.x = (window_width - rect.width) / 2;
  rect.y = (window_height - rect.height) / 2;
  return rect;
}

DriverPosition WindowToDriver(int window_x, int window_y, const Rect& content) {
  if (content.width <= 0 || content.height <= 0) return {};
  // With content 1440 wide at x 240, window x 960 gives 720 * 640 / 1440 = 320; points in the
  // border clamp to the nearest edge.
  int64_t x = int64_t{window_x - content.x} * kDriverWidth / content.width;
  int64_t y = int64_t{window_y - content.y} * kDriverHeight / content.height;
  return {static_cast<uint16_t>(std::clamp<int64_t>(x, 0, kDriverWidth - 1)),
          static_cast<uint16_t>(std::clamp<int64_t>(y, 0, kDriverHeight - 1))};
}

}  // namespace platform::sdl
