// The viewer's status line on row 25.
#pragma once

#include <cstdint>

void DrawStatusLine(uint8_t has_picture);
void DrawPosition(int16_t top_line);
