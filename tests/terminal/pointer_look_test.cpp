// The mouse pointer looks the same in a `shot` (the renderer the window
// shares) and in what the terminal frontend writes, over a cell of every
// class of attribute, on both adapters.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontends/render.h"
#include "terminal/model_terminal.h"
#include "terminal/terminal_frontend.h"

namespace platform::terminal {
namespace {

using Rgb = std::array<uint8_t, 3>;

constexpr int kRow = 4, kColumn = 9;  // 0-based: the cell under the pointer

Rgb Colour(int index) {
  Rgb rgb;
  TextColourRgb(static_cast<uint8_t>(index), rgb.data());
  return rgb;
}

Rgb Pixel(const RgbImage& image, int dx, int dy) {
  int x = kColumn * 9 + dx, y = kRow * kGlyphHeight + dy;
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

struct Seen {
  Rgb foreground, background;
  bool underline;
  bool operator==(const Seen&) const = default;
};

// Of the 'A' on the cell: the first pixel of its glyph that is lit, and
// (0, 0) and (0, 15), which are not (the latter is where an underline goes).
Seen InShot(const DisplayState& display) {
  RgbImage image = RenderText(display, 9);
  const uint8_t* glyph = VgaGlyph('A');
  int y = 0;
  while (glyph[y] == 0) ++y;
  int x = 0;
  while (!(glyph[y] & (0x80 >> x))) ++x;
  return {Pixel(image, x, y), Pixel(image, 0, 0), Pixel(image, 0, 15) != Pixel(image, 0, 0)};
}

Seen InTerminal(const DisplayState& display) {
  CellGrid grid{};
  BuildGrid(display, grid);
  CellPainter painter;
  painter.Place(0, 0, kGridRows, kGridColumns);
  std::string out;
  painter.Paint(grid, out);
  test::ModelTerminal terminal(kGridRows, kGridColumns);
  terminal.Feed(out);
  const test::ModelTerminal::Cell& cell = terminal.At(kRow, kColumn);
  // A blank is what a hidden cell shows: its "foreground" is its background.
  int foreground = cell.glyph == U'A' ? cell.foreground : cell.background;
  return {Colour(foreground), Colour(cell.background), cell.underline};
}

TEST(PointerLook, SameInShotAndTerminalForEveryAttributeClass) {
  struct Case {
    uint8_t attribute;
    const char* what;
  };
  const Case cases[] = {
      {0x07, "normal"},
      {0x0B, "title-bar blank: bright cyan on black"},
      {0x0F, "bright"},
      {0x1F, "white on blue"},
      {0x4E, "yellow on red"},
      {0x70, "inverse"},
      {0x8E, "blinking"},
      {0xF0, "blinking inverse"},
      {0x01, "underline on a monochrome adapter"},
      {0x09, "bright underline"},
      {0x00, "hidden"},
      {0x88, "hidden, bright and blinking bits"},
  };
  for (bool monochrome : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(monochrome ? "mono " : "colour ") + c.what);
      std::vector<uint8_t> cells(kTextScreenBytes, 0);
      size_t at = static_cast<size_t>(kRow * kTextColumns + kColumn) * 2;
      cells[at] = 'A';
      cells[at + 1] = c.attribute;
      DisplayState display;
      display.text_cells = cells.data();
      display.monochrome_adapter = monochrome;
      display.cursor_visible = false;
      display.pointer_visible = true;
      display.pointer_x = kColumn * 8 + 5;  // inside the cell: the driver rounds down
      display.pointer_y = kRow * 8 + 3;
      Seen shot = InShot(display);
      EXPECT_EQ(shot, InTerminal(display));
      // And what the pointer is: the attribute through the driver's 77h masks.
      CellLook look = LookOfCell(display, kRow, kColumn);
      EXPECT_TRUE(look.pointer);
      EXPECT_EQ(StyleOf(look),
                StyleOf(AttributeLook('A', PointerAttribute(c.attribute), monochrome)));
      EXPECT_FALSE(look.blink) << "the masks clear the blink bit";
    }
  }
}

// The title bar's blank under the pointer: 0Bh becomes 74h, red on grey.
TEST(PointerLook, TitleBarBlankIsRedOnGrey) {
  CellLook look = AttributeLook(' ', PointerAttribute(0x0B), false);
  EXPECT_EQ(look.foreground, 4);
  EXPECT_EQ(look.background, 7);
}

}  // namespace
}  // namespace platform::terminal
