/*
 * Draws a box on the text screen in two independent parts, the frame and the interior. They share
 * no cell, so either can be drawn first or redrawn alone.
 */
#include "screen/box.h"

#include "common/appearance.h"
#include "screen/text_screen.h"

namespace {

constexpr uint8_t kTopLeft = 218, kTop = 196, kTopRight = 183;
constexpr uint8_t kLeft = 179, kRight = 186;
constexpr uint8_t kBottomLeft = 212, kBottom = 205, kBottomRight = 188;

// The character's own code is the index of its colour, so the top line, 196, takes AttrTable[196].
void PutFrameChar(int row, int column, uint8_t ch) {
  PutCell(row, column, ch, AttrTable[ch]);
}

}  // namespace

void DrawBoxFrame(const BoxEdges& box) {
  PutFrameChar(box.Top, box.Left, kTopLeft);
  PutFrameChar(box.Top, box.Right, kTopRight);
  PutFrameChar(box.Bottom, box.Left, kBottomLeft);
  PutFrameChar(box.Bottom, box.Right, kBottomRight);
  // The corners are already drawn; with Left 10 and Right 20 this covers columns 11 to 19.
  for (int column = box.Left + 1; column < box.Right; ++column) {
    PutFrameChar(box.Top, column, kTop);
    PutFrameChar(box.Bottom, column, kBottom);
  }
  for (int row = box.Top + 1; row < box.Bottom; ++row) {
    PutFrameChar(row, box.Left, kLeft);
    PutFrameChar(row, box.Right, kRight);
  }
}

void FillBoxInterior(const BoxEdges& box, uint8_t ch, uint8_t attr) {
  for (int row = box.Top + 1; row < box.Bottom; ++row) {
    for (int column = box.Left + 1; column < box.Right; ++column) PutCell(row, column, ch, attr);
  }
}
