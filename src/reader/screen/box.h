// The frame of a box of text (the menu box, the appearance editor's box):
// single lines on the top and left, double on the right and bottom, each
// frame character in its own colour from AttrTable.
#pragma once

#include <cstdint>

struct BoxEdges {
  int Top, Left, Bottom, Right;  // rows and columns of the frame, from 1
};

// Cells off the screen are left out (PutCell).
void DrawBoxFrame(const BoxEdges& box);
// Every cell inside the frame.
void FillBoxInterior(const BoxEdges& box, uint8_t ch, uint8_t attr);
