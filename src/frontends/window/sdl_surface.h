// Copies the monitor frame into a window surface at the content rect's
// place and size, resampled as frontends/monitor.h derives every
// presentation (ScaleRowsByArea).
#pragma once

#include <SDL2/SDL_surface.h>

#include "frontends/render.h"
#include "window_layout.h"

namespace platform::window {

// The content rows that image rows first_row .. end_row - 1 reach, drawn
// into the surface; what lies outside it is left out. The caller has
// locked the surface if it must be.
void BlitRows(const RgbImage& image, int first_row, int end_row, const Rect& content,
              SDL_Surface* surface);

// The first and one-past-last rows in which two images of the same size
// differ; an empty range (first == end) when they are equal.
struct RowRange {
  int first = 0, end = 0;
};
RowRange ChangedRows(const RgbImage& before, const RgbImage& after);

}  // namespace platform::window
