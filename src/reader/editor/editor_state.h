// The state of one run of the appearance editor and the layout of its box.
// None of it means anything outside a run: each run starts it afresh.
#pragma once

#include <cstdint>

// Highlighted row of the class menu (1-12) and the class confirmed with
// Enter or a click (0 = none).
inline uint8_t CurrentClass = 1;
inline uint8_t ChosenClass = 0;
// Highlighted row of the part menu (1-3).
inline uint8_t CurrentPart = 1;
// Marked cell of the character grid (1-32, 1-8).
inline uint8_t PickerColumn = 1;
inline uint8_t PickerRow = 1;
// Marked swatch of the colour grid (1-2, 1-8).
inline uint8_t GridColumn = 1;
inline uint8_t GridRow = 1;
// The last key read; NoKey when a polling pass found none.
inline uint8_t EditorKey = 0;

// Class menu items.
constexpr uint8_t ClassSingleCode = 1;
constexpr uint8_t ClassBar = 8;
constexpr uint8_t ClassPattern = 9;
constexpr uint8_t ClassHighlight = 10;
constexpr uint8_t ClassOthersItem = 11;
constexpr uint8_t ClassBack = 12;
constexpr uint8_t ClassItems = 12;

// Part menu items.
constexpr uint8_t PartBackground = 1;
constexpr uint8_t PartForeground = 2;
constexpr uint8_t PartBlink = 3;
constexpr uint8_t PartItems = 3;

// Both menus: captions in columns 50-65, the bar over 49-66.
constexpr uint8_t MenuBarFirst = 49, MenuBarLast = 66;
constexpr uint8_t CaptionLeft = 50, CaptionWidth = 16;
constexpr uint8_t ClassRowOffset = 9;  // class n on screen row n + 9
constexpr uint8_t PartRowOffset = 5;   // part n on screen row n + 5

// The character grid: codes 0-255, 32 to a row, rows 5-12, columns 15-46.
constexpr int CharGridTop = 5, CharGridLeft = 15;
constexpr int CharGridColumns = 32, CharGridRows = 8;

// The colour grid: two blocks of eight swatches, each 10 cells wide.
constexpr int ColourGridTop = 14, ColourGridLeft = 16;
constexpr int SwatchWidth = 10;
constexpr int ColourGridColumns = 2, ColourGridRows = 8;

// The picked code and the chosen colour, as the grids' marks give them.
inline uint8_t PickedCode() {
  return static_cast<uint8_t>((PickerRow - 1) * 32 + PickerColumn - 1);
}
inline uint8_t ChosenColour() {
  return static_cast<uint8_t>((GridColumn - 1) * 8 + GridRow - 1);
}
