// PNG output of a rendered display, through libpng's simplified API.
#include <png.h>

#include "frontends/render.h"

namespace platform {

namespace {

// The size must match exactly because libpng gets a bare pointer and reads width * height * 3
// bytes from it.
bool Describe(const RgbImage& image, png_image& png) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
    return false;
  png = {};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return true;
}

}  // namespace

bool EncodePng(const RgbImage& image, std::string& out) {
  png_image png;
  if (!Describe(image, png)) return false;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed. The second call writes the data and
  // updates size, so out is cut to what was written. The row stride of 0 means packed rows.
  bool ok = png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
  if (ok) {
    out.resize(size);
    ok = png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr);
    out.resize(size);
  }
  // Runs after success and failure alike; on failure out may already have been resized.
  png_image_free(&png);
  return ok;
}

bool WritePng(const std::string& path, const RgbImage& image) {
  png_image png;
  if (!Describe(image, png)) return false;
  bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace platform
