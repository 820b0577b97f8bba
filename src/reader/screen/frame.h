// The fixed frame of every text screen: title bar, backdrop, highlight bar
// and the hardware cursor.
#pragma once

#include <cstdint>

#include "common/types.h"

void HideCursor();
void ShowCursor();
void DrawTitleBar();
void DrawTitleBarWithTitle(const CountedString<60>& title);
void DrawBackdrop();
void ToggleHighlight(uint8_t first_column, uint8_t row, uint8_t last_column);
