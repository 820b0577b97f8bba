/*
 * Checks the pictures drawn from a DisplayState by reading single pixels back. TextScreen and
 * GraphicsScreen own the video memory that their DisplayState points into; a test fills that
 * memory, sets cursor, pointer or frame fields, renders, and compares pixels through PixelAt or
 * CellPixel. Expected text colours come from Colour, which asks the renderer's own table, so
 * StandardTextColours pins that table to fixed RGB values. Later tests cover scaling to the
 * monitor's frame and reading a written PNG back through libpng.
 */
#include "frontends/render.h"

#include "frontends/monitor.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <vector>

#include "support/harness.h"

namespace platform {
namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb Colour(uint8_t index) {
  Rgb rgb;
  TextColourRgb(index, rgb.data());
  return rgb;
}

Rgb PixelAt(const RgbImage& image, int x, int y) {
  // Rows are stored top to bottom with three bytes a pixel and no padding: pixel (319, 199) of a
  // 320-wide image starts at byte (199 * 320 + 319) * 3 = 191997. There is no bounds check, so
  // assert the image size before reading near its edges.
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// A text screen of blanks on black with the cursor hidden, to be filled in.
struct TextScreen {
  // The display keeps a bare pointer into this vector. Resizing it would leave that pointer
  // dangling, and a copied TextScreen would still show the original's cells.
  std::vector<uint8_t> cells = std::vector<uint8_t>(platform::kTextScreenBytes, 0);
  DisplayState display;
  TextScreen() {
    display.text_cells = cells.data();
    display.cursor_visible = false;
  }
  void Put(int row, int column, uint8_t code, uint8_t attr) {
    // Row and column count from 1, and a cell is a code byte followed by its attribute: row 2,
    // column 3 is (80 + 2) * 2 = byte 164.
    size_t at = static_cast<size_t>((row - 1) * 80 + (column - 1)) * 2;
    cells[at] = code;
    cells[at + 1] = attr;
  }
};

// Top-left pixel of a 9-wide cell, plus an offset.
Rgb CellPixel(const RgbImage& image, int row, int column, int dx = 0, int dy = 0) {
  // Holds only for images rendered with 9-dot cells. Row 2, column 3 with offset (4, 8) is pixel
  // (22, 24).
  return PixelAt(image, (column - 1) * 9 + dx, (row - 1) * 16 + dy);
}

TEST(Render, DacConversionCoversTheRange) {
  EXPECT_EQ(Dac6To8(0), 0);
  // 63 has to reach 255. Multiplying by four would stop at 252, and 21 would give 84 instead of
  // 85.
  EXPECT_EQ(Dac6To8(21), 0x55);
  EXPECT_EQ(Dac6To8(42), 0xAA);
  EXPECT_EQ(Dac6To8(63), 0xFF);
  for (uint8_t c = 1; c < 64; ++c) EXPECT_GT(Dac6To8(c), Dac6To8(c - 1));
}

TEST(Render, StandardTextColours) {
  EXPECT_EQ(Colour(0), (Rgb{0x00, 0x00, 0x00}));
  EXPECT_EQ(Colour(1), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(Colour(6), (Rgb{0xAA, 0x55, 0x00}));  // brown, not dark yellow
  EXPECT_EQ(Colour(7), (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(Colour(8), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(Colour(14), (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(Colour(15), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Render, FontCoversEveryCode) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    const uint8_t* glyph = VgaGlyph(static_cast<uint8_t>(code));
    bool blank = true;
    for (int y = 0; y < 16; ++y) blank = blank && glyph[y] == 0;
    bool should_be_blank = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(blank, should_be_blank) << "code " << code;
  }
  const uint8_t* block = VgaGlyph(0xDB);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(block[y], 0xFF);
}

TEST(Render, HungarianLettersCarryTheirAccents) {
  struct Case {
    uint8_t code, base;
  } cases[] = {{0x8D, 'I'}, {0x8F, 'A'}, {0x93, 'o'}, {0x96, 'u'}};
  for (const Case& c : cases) {
    const uint8_t* letter = VgaGlyph(c.code);
    const uint8_t* base = VgaGlyph(c.base);
    // Finds the top inked row of the plain letter; ink above it in the accented glyph counts as
    // the accent. The search has no limit, so a base letter must not be blank.
    int first_base_row = 0;
    while (base[first_base_row] == 0) ++first_base_row;
    bool accent = false;
    for (int y = 0; y < first_base_row; ++y) accent = accent || letter[y] != 0;
    EXPECT_TRUE(accent) << "code " << int(c.code);
  }
}

TEST(Render, TextCellsTakeTheirAttributeColours) {
  TextScreen screen;
  // The low four bits are the foreground and the high ones the background: 1Eh is colour 14 on
  // colour 1.
  screen.Put(1, 1, 0xDB, 0x1E);  // full block, yellow on blue
  screen.Put(2, 3, ' ', 0x4F);   // blank, white on red
  RgbImage image = RenderText(screen.display, 9);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(CellPixel(image, 1, 1, 0, 0), Colour(14));
  EXPECT_EQ(CellPixel(image, 1, 1, 7, 15), Colour(14));
  EXPECT_EQ(CellPixel(image, 2, 3, 4, 8), Colour(4));
  // The last pixel of the frame, (719, 399), in a cell nobody filled.
  EXPECT_EQ(CellPixel(image, 25, 80, 8, 15), Colour(0));
  EXPECT_EQ(RenderText(screen.display, 8).width, 640);
}

TEST(Render, NinthColumnRepeatsOnlyForLineGraphics) {
  TextScreen screen;
  screen.Put(1, 1, 0xC4, 0x07);  // horizontal line: joins its neighbour
  screen.Put(1, 2, 0x08, 0x07);  // inverse bullet: outside C0h-DFh
  RgbImage image = RenderText(screen.display, 9);
  const uint8_t* line = VgaGlyph(0xC4);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(CellPixel(image, 1, 1, 8, y), CellPixel(image, 1, 1, 7, y)) << "row " << y;
    // Bit 0 is the glyph's rightmost stored dot, the one that column 8 repeats. Comparing with the
    // font as well keeps two equally wrong columns from passing.
    EXPECT_EQ(CellPixel(image, 1, 1, 8, y), Colour(line[y] & 1 ? 7 : 0));
    EXPECT_EQ(CellPixel(image, 1, 2, 8, y), Colour(0)) << "row " << y;
  }
}

TEST(Render, BlinkShowsCharactersInTheOnPhaseOverADarkBackground) {
  TextScreen screen;
  // CEh splits into the blink bit, background 4 and foreground 14. The full block leaves no
  // background showing, so colour 4 at frame 16 means the character itself is gone.
  screen.Put(1, 1, 0xDB, 0xCE);  // blinking yellow on red (bit 7 is blink, not bright)
  screen.display.frame = 0;
  EXPECT_EQ(CellPixel(RenderText(screen.display, 9), 1, 1, 3, 3), Colour(14));
  screen.display.frame = 16;
  EXPECT_EQ(CellPixel(RenderText(screen.display, 9), 1, 1, 3, 3), Colour(4));
  screen.display.frame = 32;
  EXPECT_EQ(CellPixel(RenderText(screen.display, 9), 1, 1, 3, 3), Colour(14));
}

// The driver's masks: 1Fh becomes 60h, brown behind a black glyph.
TEST(Render, PointerCellIsInverted) {
  TextScreen screen;
  screen.Put(3, 5, ' ', 0x1F);
  screen.display.pointer_visible = true;
  // Pointer units are 8 to a cell both ways, whatever the cell's size in the image. x = 39 is the
  // last unit of column 5, since 39 / 8 = 4 counting from 0.
  screen.display.pointer_x = (5 - 1) * 8 + 7;
  screen.display.pointer_y = (3 - 1) * 8;
  RgbImage image = RenderText(screen.display, 9);
  EXPECT_EQ(CellPixel(image, 3, 5, 4, 8), Colour(6));
  screen.display.pointer_visible = false;
  EXPECT_EQ(CellPixel(RenderText(screen.display, 9), 3, 5, 4, 8), Colour(1));
}

TEST(Render, CursorCoversItsScanLinesInTheForeground) {
  TextScreen screen;
  screen.Put(10, 20, ' ', 0x1E);
  screen.display.cursor_visible = true;
  screen.display.cursor_row = 10;
  screen.display.cursor_column = 20;
  screen.display.cursor_start = 13;  // what the mode set's 06h/07h shows
  screen.display.cursor_end = 14;
  RgbImage image = RenderText(screen.display, 9);
  EXPECT_EQ(CellPixel(image, 10, 20, 0, 12), Colour(1));
  EXPECT_EQ(CellPixel(image, 10, 20, 0, 13), Colour(14));
  EXPECT_EQ(CellPixel(image, 10, 20, 8, 14), Colour(14));
  EXPECT_EQ(CellPixel(image, 10, 20, 8, 15), Colour(1));

  screen.display.frame = 8;  // off phase
  EXPECT_EQ(CellPixel(RenderText(screen.display, 9), 10, 20, 0, 13), Colour(1));
  screen.display.frame = 0;
  // 2Dh is 20h + 13, so the start line is unchanged and only the added bit can hide the cursor.
  // The frame goes back to 0 first, or the off phase would hide it anyway.
  screen.display.cursor_start = 0x2D;  // the hide bit
  EXPECT_EQ(CellPixel(RenderText(screen.display, 9), 10, 20, 0, 13), Colour(1));
}

TEST(Render, MonochromeAdapterShowsAttributesAsAnMdaDoes) {
  struct Case {
    uint8_t attr;
    uint8_t glyph_colour, background;  // text colour indices
    bool underline;
  } cases[] = {
      {0x07, 7, 0, false}, {0x0F, 15, 0, false}, {0x01, 7, 0, true},  {0x09, 15, 0, true},
      {0x70, 0, 7, false}, {0x00, 0, 0, false},  {0x08, 0, 0, false}, {0x80, 0, 0, false},
      {0x88, 0, 0, false}, {0x1E, 15, 0, false}, {0x87, 7, 0, false},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.display.monochrome_adapter = true;
    // The full block shows the glyph colour and the blank beside it the background. The blank also
    // has no ink on its bottom row, so a glyph colour there can only be the underline.
    screen.Put(1, 1, 0xDB, c.attr);
    screen.Put(1, 2, ' ', c.attr);
    RgbImage image = RenderText(screen.display, 9);
    EXPECT_EQ(CellPixel(image, 1, 1, 3, 3), Colour(c.glyph_colour)) << std::hex << int(c.attr);
    EXPECT_EQ(CellPixel(image, 1, 2, 3, 3), Colour(c.background)) << std::hex << int(c.attr);
    Rgb bottom = CellPixel(image, 1, 2, 3, 15);
    EXPECT_EQ(bottom, Colour(c.underline ? c.glyph_colour : c.background))
        << std::hex << int(c.attr);
  }
}

// A mode 13h screen of colour 0 under an all-black DAC, to be filled in.
struct GraphicsScreen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(platform::kVgaPixelBytes, 0);
  std::vector<uint8_t> dac = std::vector<uint8_t>(platform::kDacBytes, 0);
  DisplayState display;
  GraphicsScreen() {
    display.graphics = true;
    display.vga_pixels = pixels.data();
    display.dac = dac.data();
  }
  void SetColour(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    // Components are six-bit, 0 to 63, three bytes an entry. The index is widened to int before
    // multiplying, so entry 255 lands at byte 765.
    dac[index * 3 + 0] = r, dac[index * 3 + 1] = g, dac[index * 3 + 2] = b;
  }
};

TEST(Render, GraphicsUseTheDacPalette) {
  GraphicsScreen screen;
  screen.SetColour(5, 63, 0, 21);
  screen.pixels[199 * 320 + 319] = 5;
  RgbImage image = RenderDisplay(screen.display, 9);
  // Graphics keep their own 320x200 size here even though a cell width of 9 is passed; only
  // RenderMonitor stretches them.
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(PixelAt(image, 319, 199), (Rgb{0xFF, 0x00, 0x55}));
  EXPECT_EQ(PixelAt(image, 0, 0), (Rgb{0, 0, 0}));
}

TEST(Render, PictureFillsTheTextFrameOnTheMonitor) {
  GraphicsScreen graphics;
  graphics.SetColour(5, 63, 0, 0);
  graphics.SetColour(7, 0, 0, 63);
  graphics.pixels[0] = 5;
  graphics.pixels[199 * 320 + 319] = 7;
  // 8-dot cells: 640 across, each pixel exactly a 2x2 block.
  RgbImage eight = RenderMonitor(graphics.display, 8);
  ASSERT_EQ(eight.width, 640);
  ASSERT_EQ(eight.height, 400);
  for (int y : {0, 1}) {
    for (int x : {0, 1}) EXPECT_EQ(PixelAt(eight, x, y), (Rgb{0xFF, 0, 0})) << x << "," << y;
    EXPECT_EQ(PixelAt(eight, 2, y), (Rgb{0, 0, 0}));
  }
  EXPECT_EQ(PixelAt(eight, 0, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(eight, 639, 399), (Rgb{0, 0, 0xFF}));
  // 9-dot cells: 720 across, 2.25 columns a pixel: two whole ones and a
  // quarter of the third, at both edges of the frame.
  RgbImage nine = RenderMonitor(graphics.display, 9);
  ASSERT_EQ(nine.width, 720);
  ASSERT_EQ(nine.height, 400);
  for (int y : {0, 1}) {
    EXPECT_EQ(PixelAt(nine, 0, y), (Rgb{0xFF, 0, 0}));
    EXPECT_EQ(PixelAt(nine, 1, y), (Rgb{0xFF, 0, 0}));
    // A quarter of 255 is 63.75, rounded to 64. The last pixel covers 717.75 to 720, so column 717
    // gets the same quarter.
    EXPECT_EQ(PixelAt(nine, 2, y), (Rgb{64, 0, 0}));
    EXPECT_EQ(PixelAt(nine, 3, y), (Rgb{0, 0, 0}));
  }
  EXPECT_EQ(PixelAt(nine, 717, 399), (Rgb{0, 0, 64}));
  EXPECT_EQ(PixelAt(nine, 718, 399), (Rgb{0, 0, 0xFF}));
  EXPECT_EQ(PixelAt(nine, 719, 398), (Rgb{0, 0, 0xFF}));

  TextScreen screen;
  screen.Put(1, 2, 0xDB, 0x0C);
  // Text already has the frame's size, so it must come through byte for byte.
  EXPECT_EQ(RenderMonitor(screen.display, 8).pixels, RenderText(screen.display, 8).pixels);
}

TEST(Render, PngHoldsTheImage) {
  test::ScratchDir dir;
  TextScreen screen;
  screen.Put(1, 2, 0xDB, 0x0C);
  ASSERT_TRUE(WritePng(dir / "shot.png", RenderText(screen.display, 9)));
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, (dir / "shot.png").c_str()));
  // The format is set between the two reads: the first fills in the width and height, and
  // PNG_IMAGE_SIZE needs those and the format to size the buffer.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(png.width, 720u);
  EXPECT_EQ(png.height, 400u);
  // Pixel (11, 5) is the third dot of column 2, inside the block.
  EXPECT_EQ(pixels[(5 * 720 + 9 + 2) * 3 + 0], 0xFF);  // light red
  EXPECT_EQ(pixels[(5 * 720 + 9 + 2) * 3 + 1], 0x55);

  // A folder that does not exist is reported as false.
  EXPECT_FALSE(WritePng(dir / "missing/dir/shot.png", RenderText(screen.display, 9)));
}

}  // namespace
}  // namespace platform
