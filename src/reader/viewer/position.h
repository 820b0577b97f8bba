// The arithmetic of the status line's two position fields, apart from the
// screen.
#pragma once

#include <cstdint>

// How far through the article row 2 is, in percent (100 once the last line
// is on screen).
int32_t PositionPercent(int16_t top_line, int16_t line_count);
// The decimal number behind width - 1 blanks, cut to its last width
// characters: right-aligned, and a number too wide shows its last digits.
void RightAligned(int32_t number, char* field, int width);
