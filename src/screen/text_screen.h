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

// The shared work line in which a screen line is composed.
inline CountedString<255> ScratchLine;
