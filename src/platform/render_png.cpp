// PNG output of a rendered display, through libpng's simplified API.
#include <png.h>

#include "platform/render.h"

namespace platform {

bool WritePng(const std::string& path, const RgbImage& image) {
  // libpng gets only a bare pointer, so a pixel buffer shorter than the size claims would be read
  // past its end; the cast makes the product size_t.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
    return false;
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // Row stride 0 means tightly packed rows.
  bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace platform
