// Apart from x_session.cpp: Xlib's macros (None among them) would clash
// with the frontends' headers.
#include "frontends/monitor.h"
#include "window/x_session.h"

namespace test {

Picture Presented(const Picture& shot, int cell_width, int width, int height) {
  platform::RgbImage image;
  image.width = shot.width;
  image.height = shot.height;
  image.pixels = shot.rgb;
  platform::RgbImage shown =
      platform::ScaleByArea(platform::MonitorImage(image, cell_width), width, height);
  return {shown.width, shown.height, std::move(shown.pixels)};
}

}  // namespace test
