// Copies a rendered image into a window surface: each pixel scale window
// pixels wide, the image's rows spread over the content rect's height.
#pragma once

#include <SDL2/SDL_surface.h>

#include "frontends/render.h"
#include "window_layout.h"

namespace platform::window {

// Rows first_row .. end_row - 1 of the image into the surface at the
// content rect's place, each as the content rows that show it (SourceRow).
// The caller has locked the surface if it must be.
void BlitRows(const RgbImage& image, int first_row, int end_row, int scale, const Rect& content,
              SDL_Surface* surface);

// The first and one-past-last rows in which two images of the same size
// differ; an empty range (first == end) when they are equal.
struct RowRange {
  int first = 0, end = 0;
};
RowRange ChangedRows(const RgbImage& before, const RgbImage& after);

}  // namespace platform::window
