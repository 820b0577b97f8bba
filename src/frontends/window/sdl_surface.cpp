#include "sdl_surface.h"

#include <SDL2/SDL_pixels.h>

#include <cstring>
#include <vector>

#include "frontends/monitor.h"

namespace platform::window {
namespace {

// Packs one pixel in the surface's format. For 32-bit formats this is the
// shift-and-mask SDL_MapRGB would do, without a call per pixel.
uint32_t Pack(const SDL_PixelFormat* format, const uint8_t* rgb) {
  if (format->BytesPerPixel != 4) return SDL_MapRGB(format, rgb[0], rgb[1], rgb[2]);
  return (uint32_t{rgb[0]} >> format->Rloss) << format->Rshift |
         (uint32_t{rgb[1]} >> format->Gloss) << format->Gshift |
         (uint32_t{rgb[2]} >> format->Bloss) << format->Bshift | format->Amask;
}

// One presented row in the surface's bytes.
void PackRow(const uint8_t* source, int width, const SDL_PixelFormat* format, uint8_t* target) {
  const int bytes = format->BytesPerPixel;
  // A text screen has sixteen colours in long runs: a pixel like the one
  // before it is not packed again.
  uint8_t last_rgb[3] = {source[0], source[1], source[2]};
  uint32_t pixel = Pack(format, source);
  for (int x = 0; x < width; ++x, source += 3, target += bytes) {
    if (std::memcmp(source, last_rgb, 3) != 0) {
      std::memcpy(last_rgb, source, 3);
      pixel = Pack(format, source);
    }
    if (bytes == 4) {
      std::memcpy(target, &pixel, 4);
    } else {
      std::memcpy(target, &pixel, bytes);
    }
  }
}

// One image row repeated `factor` times across, in the surface's bytes: what
// ScaleRowsByArea gives at a whole scale, without its copy in between.
void PackRepeated(const uint8_t* source, int image_width, int factor, const SDL_PixelFormat* format,
                  std::vector<uint8_t>& out) {
  const int bytes = format->BytesPerPixel;
  out.resize(static_cast<size_t>(image_width) * factor * bytes);
  uint8_t* target = out.data();
  uint8_t last_rgb[3] = {source[0], source[1], source[2]};
  uint32_t pixel = Pack(format, source);
  for (int x = 0; x < image_width; ++x, source += 3) {
    if (std::memcmp(source, last_rgb, 3) != 0) {
      std::memcpy(last_rgb, source, 3);
      pixel = Pack(format, source);
    }
    if (bytes == 4) {
      for (int i = 0; i < factor; ++i, target += 4) std::memcpy(target, &pixel, 4);
    } else {
      for (int i = 0; i < factor; ++i, target += bytes) std::memcpy(target, &pixel, bytes);
    }
  }
}

}  // namespace

void BlitRows(const RgbImage& image, int first_row, int end_row, const Rect& content,
              SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  const int bytes = format->BytesPerPixel;
  // The content rect may stick out of a window that is smaller than one
  // frame: only what lies inside the surface is written.
  int x_skip = content.x < 0 ? -content.x : 0;
  int width = std::min(content.width - x_skip, surface->w - std::max(content.x, 0));
  if (width <= 0) return;
  RowSpan rows = TargetRows(first_row, end_row, image.height, content.height);
  rows.first = std::max(rows.first, -content.y);
  rows.end = std::min(rows.end, surface->h - content.y);
  if (rows.first >= rows.end) return;
  auto place = [&](int row) {
    return static_cast<uint8_t*>(surface->pixels) +
           static_cast<size_t>(content.y + row) * surface->pitch +
           static_cast<size_t>(std::max(content.x, 0)) * bytes;
  };
  if (content.width % image.width == 0 && content.height % image.height == 0) {
    // A whole scale: each image row packed once, its rows copied.
    int factor_x = content.width / image.width, factor_y = content.height / image.height;
    std::vector<uint8_t> line;
    int packed = -1;
    for (int row = rows.first; row < rows.end; ++row) {
      int source = row / factor_y;
      if (source != packed) {
        PackRepeated(&image.pixels[static_cast<size_t>(source) * image.width * 3], image.width,
                     factor_x, format, line);
        packed = source;
      }
      std::memcpy(place(row), line.data() + static_cast<size_t>(x_skip) * bytes,
                  static_cast<size_t>(width) * bytes);
    }
    return;
  }
  std::vector<uint8_t> rgb;
  ScaleRowsByArea(image, content.width, content.height, rows.first, rows.end, rgb);
  const size_t row_bytes = static_cast<size_t>(content.width) * 3;
  for (int row = rows.first; row < rows.end; ++row) {
    PackRow(&rgb[(row - rows.first) * row_bytes + static_cast<size_t>(x_skip) * 3], width, format,
            place(row));
  }
}

RowRange ChangedRows(const RgbImage& before, const RgbImage& after) {
  if (before.width != after.width || before.height != after.height) return {0, after.height};
  const size_t row_bytes = static_cast<size_t>(after.width) * 3;
  auto same = [&](int row) {
    return std::memcmp(&before.pixels[row * row_bytes], &after.pixels[row * row_bytes],
                       row_bytes) == 0;
  };
  int first = 0;
  while (first < after.height && same(first)) ++first;
  if (first == after.height) return {0, 0};
  int end = after.height;
  while (end > first && same(end - 1)) --end;
  return {first, end};
}

}  // namespace platform::window
