/*
 * Checks how an RGB image is drawn into an SDL surface in memory, with no window opened. The tests
 * paint single pixels into blank images, pass them to BlitRows with a content rectangle, and read
 * the surface back. The last test covers ChangedRows, whose half-open row range has the form
 * BlitRows takes.
 */
#include "window/sdl_surface.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace platform::window {
namespace {

// Rows follow each other without padding, three bytes a pixel: in an image 2 wide, (0, 1) starts
// at byte 6. Coordinates are not checked.
void SetPixel(RgbImage& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  p[0] = r, p[1] = g, p[2] = b;
}

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The pitch counts bytes, so the row is found before the cast to pixels. Works only for surfaces
// of 32 bits a pixel.
uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
  auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
  return reinterpret_cast<uint32_t*>(row)[x];
}

TEST(SurfaceTest, EachPixelBecomesASquareAtTheContentPlace) {
  RgbImage image = BlankImage(2, 2);
  SetPixel(image, 1, 0, 0xAA, 0x55, 0x00);
  SetPixel(image, 0, 1, 0xFF, 0xFF, 0xFF);
  // Red and blue swap places between these two formats, so a fixed byte order would fail one of
  // them.
  for (uint32_t format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, 10, 8, 32, format));
    ASSERT_TRUE(surface);
    SDL_FillRect(surface.get(), nullptr, 0);
    // Six surface pixels for two image pixels is a scale of 3: image pixel (1, 0) covers x 5..7, y
    // 1..3.
    BlitRows(image, 0, 2, Rect{2, 1, 6, 6}, surface.get());
    uint32_t brown = SDL_MapRGB(surface->format, 0xAA, 0x55, 0x00);
    uint32_t white = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
    uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    EXPECT_EQ(PixelAt(surface.get(), 5, 1), brown);
    EXPECT_EQ(PixelAt(surface.get(), 7, 3), brown);
    EXPECT_EQ(PixelAt(surface.get(), 8, 3), 0u);  // right of the content: untouched
    EXPECT_EQ(PixelAt(surface.get(), 2, 4), white);
    EXPECT_EQ(PixelAt(surface.get(), 4, 6), white);
    EXPECT_EQ(PixelAt(surface.get(), 4, 1), black);
    EXPECT_EQ(PixelAt(surface.get(), 1, 4), 0u);  // left of the content
  }
}

TEST(SurfaceTest, ContentLargerThanTheSurfaceIsClipped) {
  RgbImage image = BlankImage(4, 4);
  SetPixel(image, 3, 3, 0xFF, 0, 0);
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_XRGB8888));
  ASSERT_TRUE(surface);
  // At scale 1 and offset -1, image pixel (3, 3) lands on (2, 2), the surface's last.
  BlitRows(image, 0, 4, Rect{-1, -1, 4, 4}, surface.get());
  EXPECT_EQ(PixelAt(surface.get(), 2, 2), SDL_MapRGB(surface->format, 0xFF, 0, 0));
}

TEST(SurfaceTest, ABandOfChangedRowsIsDrawnAsTheWholeWouldBe) {
  // 4:3: four image rows over five surface rows, each blended where two meet.
  RgbImage image = BlankImage(2, 4);
  for (int y = 0; y < 4; ++y) SetPixel(image, 0, y, static_cast<uint8_t>(y * 80), 0, 0);
  Surface whole(SDL_CreateRGBSurfaceWithFormat(0, 2, 5, 32, SDL_PIXELFORMAT_XRGB8888));
  Surface band(SDL_CreateRGBSurfaceWithFormat(0, 2, 5, 32, SDL_PIXELFORMAT_XRGB8888));
  ASSERT_TRUE(whole && band);
  // A colour the image never gives, so rows the band leaves alone can be told apart.
  SDL_FillRect(band.get(), nullptr, 0x123456);
  BlitRows(image, 0, 4, Rect{0, 0, 2, 5}, whole.get());
  BlitRows(image, 2, 3, Rect{0, 0, 2, 5}, band.get());
  // Image row 2 spans surface rows 2.5 .. 3.75: rows 2 and 3, nothing else.
  EXPECT_EQ(PixelAt(band.get(), 0, 1), 0x123456u);
  EXPECT_EQ(PixelAt(band.get(), 0, 2), PixelAt(whole.get(), 0, 2));
  EXPECT_EQ(PixelAt(band.get(), 0, 3), PixelAt(whole.get(), 0, 3));
  EXPECT_EQ(PixelAt(band.get(), 0, 4), 0x123456u);
  // Surface row 2 covers image rows 1.6 to 2.4, equal parts of rows 1 and 2.
  EXPECT_EQ(PixelAt(whole.get(), 0, 2), SDL_MapRGB(whole->format, 120, 0, 0));  // half 80, half 160
}

TEST(SurfaceTest, ChangedRowsFindsTheBand) {
  RgbImage before = BlankImage(4, 10), after = BlankImage(4, 10);
  // Equal images give an empty range.
  EXPECT_EQ(ChangedRows(before, after).first, ChangedRows(before, after).end);
  SetPixel(after, 0, 3, 1, 0, 0);
  SetPixel(after, 3, 6, 0, 0, 1);
  RowRange band = ChangedRows(before, after);
  EXPECT_EQ(band.first, 3);
  EXPECT_EQ(band.end, 7);
  // Images of different sizes cannot be compared by row, so the whole new one counts as changed.
  RowRange resized = ChangedRows(BlankImage(2, 2), after);
  EXPECT_EQ(resized.first, 0);
  EXPECT_EQ(resized.end, 10);
}

}  // namespace
}  // namespace platform::window
