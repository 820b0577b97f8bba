#include "window_layout.h"

#include <algorithm>

#include "frontends/render.h"

namespace platform::window {

FrameShape TextFrame(int cell_width, bool four_thirds) {
  int width = TextWidth(cell_width);
  return {width, four_thirds ? width * 3 / 4 : 400};
}

FrameShape GraphicsFrame(bool four_thirds) {
  return {640, four_thirds ? 480 : 400};
}

int SourceRow(int content_row, int source_height, int content_height) {
  if (content_height <= 0) return 0;
  int64_t row = (int64_t{content_row} * 2 + 1) * source_height / (int64_t{content_height} * 2);
  return static_cast<int>(std::clamp<int64_t>(row, 0, source_height - 1));
}

int FirstContentRow(int source_row, int source_height, int content_height) {
  if (source_height <= 0 || source_row <= 0) return 0;
  if (source_row >= source_height) return content_height;
  // The least r with (2r + 1) * source_height >= 2 * source_row * content_height.
  int64_t need = int64_t{source_row} * content_height * 2 - source_height;
  int64_t step = int64_t{source_height} * 2;
  return static_cast<int>(std::max<int64_t>((need + step - 1) / step, 0));
}

int ChooseScale(int requested_scale, int desktop_width, int desktop_height, int cell_width,
                bool four_thirds) {
  if (requested_scale > 0) return requested_scale;
  FrameShape frame = TextFrame(cell_width, four_thirds);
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
  rect.x = (window_width - rect.width) / 2;
  rect.y = (window_height - rect.height) / 2;
  return rect;
}

DriverPosition WindowToDriver(int window_x, int window_y, const Rect& content) {
  return PointerToDriver(window_x - content.x, window_y - content.y, content.width, content.height);
}

}  // namespace platform::window
