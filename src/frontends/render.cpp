/*
 * Turns a display state into an RGB image of three bytes per pixel, from either text cells or a
 * graphics screen. Both paths start from a black image and return it as it is when the state lacks
 * the data they need. Text goes cell by cell through the font and the fixed palette, with the
 * frame number deciding blink and cursor phase, while graphics looks each pixel byte up in the
 * state's own DAC colours.
 */
#include "frontends/render.h"

#include <algorithm>
#include <array>

namespace platform {

extern const uint8_t kVgaFont[256][16];  // generated from the console fonts

namespace {

// The standard text palette as the VGA's DAC holds it (6-bit components),
// so the conversion to 8 bits is the DAC's own.
constexpr uint8_t kTextPalette6[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

class Canvas {
 public:
  // Keeps a reference, so the image must outlive the canvas.
  explicit Canvas(RgbImage& image) : image_(image) {}
  // Does no bounds check; callers keep x and y inside the image. In a 720-pixel-wide image, x 2
  // and y 1 start at byte (720 + 2) * 3 = 2166.
  void Put(int x, int y, const uint8_t rgb[3]) {
    uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 3];
    p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
  }

 private:
  RgbImage& image_;
};

struct CellPlace {
  int row = 0, column = 0;  // 0-based
  int cell_width = 9;
};

void DrawCell(Canvas& canvas, const CellPlace& place, const CellLook& look, uint64_t frame) {
  uint8_t fg[3], bg[3];
  TextColourRgb(look.foreground, fg);
  TextColourRgb(look.background, bg);
  const uint8_t* glyph = VgaGlyph(look.glyph);
  bool shown = GlyphShown(look, frame);
  bool line_graphic = look.glyph >= 0xC0 && look.glyph <= 0xDF;
  bool cursor = look.HasCursor() && CursorPhaseOn(frame);
  int x0 = place.column * place.cell_width;
  int y0 = place.row * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    unsigned bits = shown ? glyph[y] : 0;
    // The ninth column repeats the eighth for line graphics only.
    unsigned ninth = line_graphic ? (bits & 1) : 0;
    // The underline replaces the glyph's last row and fills the ninth column too, so it runs
    // unbroken between neighbouring cells.
    if (shown && look.underline && y == kGlyphHeight - 1) bits = 0xFF, ninth = 1;
    // Nine bits with the leftmost pixel at 0x100: glyph row 0x81 without a ninth becomes 0x102,
    // lighting x 1 - 1 = 0 and x 7. At width 8 the loop never reaches the ninth bit.
    unsigned row_bits = bits << 1 | ninth;
    // Both cursor limits are inclusive, so a first row beyond the last draws no cursor. Cursor
    // rows take the foreground even while the glyph is not shown.
    bool cursor_row = cursor && y >= look.cursor_first && y <= look.cursor_last;
    for (int x = 0; x < place.cell_width; ++x) {
      bool on = cursor_row || (row_bits & (0x100 >> x));
      canvas.Put(x0 + x, y0 + y, on ? fg : bg);
    }
  }
}

}  // namespace

RgbImage BlankImage(int width, int height) {
  RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height * 3, 0);
  return image;
}

void TextColourRgb(uint8_t colour, uint8_t rgb[3]) {
  // The mask keeps the index within 16 entries: colour 0x1E reads entry 14.
  for (int i = 0; i < 3; ++i) rgb[i] = Dac6To8(kTextPalette6[colour & 0x0F][i]);
}

const uint8_t* VgaGlyph(uint8_t code) {
  return kVgaFont[code];
}

RgbImage RenderText(const DisplayState& display, int cell_width) {
  // Any width but 8 falls back to 9, so the image and the cells agree on one of two sizes.
  if (cell_width != 8) cell_width = 9;
  RgbImage image = BlankImage(TextWidth(cell_width), kTextRows * kGlyphHeight);
  if (!display.text_cells) return image;
  Canvas canvas(image);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      DrawCell(canvas, {row, column, cell_width}, LookOfCell(display, row, column), display.frame);
    }
  }
  return image;
}

RgbImage RenderGraphics(const DisplayState& display) {
  RgbImage image = BlankImage(kGraphicsWidth, kGraphicsHeight);
  if (!display.vga_pixels || !display.dac) return image;
  std::array<std::array<uint8_t, 3>, 256> palette;
  for (int i = 0; i < 256; ++i) {
    // Only the low six bits of a DAC byte count. Converting the 256 entries first leaves one
    // lookup per pixel, and a pixel byte cannot index past them.
    for (int c = 0; c < 3; ++c) palette[i][c] = Dac6To8(display.dac[i * 3 + c] & 0x3F);
  }
  for (size_t i = 0; i < static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight; ++i) {
    const auto& rgb = palette[display.vga_pixels[i]];
    std::copy(rgb.begin(), rgb.end(), &image.pixels[i * 3]);
  }
  return image;
}

RgbImage RenderDisplay(const DisplayState& display, int cell_width) {
  return display.graphics ? RenderGraphics(display) : RenderText(display, cell_width);
}

}  // namespace platform
