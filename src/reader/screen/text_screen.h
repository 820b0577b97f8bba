// The cell rule: row r, column c (from 1) of the text screen lies at byte
// (r - 1) * 160 + (c - 1) * 2 of the text segment that ScreenSegment picks,
// the character first, then its attribute.
#pragma once

#include <cstdint>

#include "common/types.h"

uint16_t TextSegment();  // B800h when ScreenSegment is 1, else B000h
void PutChar(int row, int column, uint8_t ch);
void PutAttr(int row, int column, uint8_t attr);
uint8_t GetChar(int row, int column);
uint8_t GetAttr(int row, int column);
// Both bytes of a cell; a cell off the screen is left out, so that a box
// that would not fit never writes past the text page.
void PutCell(int row, int column, uint8_t ch, uint8_t attr);

// The shared work line in which a screen line is composed.
inline CountedString<255> ScratchLine;
