// The editor's box: frame, character grid, colour grid and the captions of
// both menus, written straight into text memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"

// Captions in the reader's code page, index 1-based.
extern const std::string_view ClassCaptions[ClassItems + 1];
extern const std::string_view PartCaptions[PartItems + 1];

// The column where a caption of this length starts under MenuAlign.
uint8_t CaptionColumn(uint8_t length);
// The whole box over the current screen; everything outside stays.
void DrawEditorScreen();
// Writes every cell of the character grid again with its current colour.
void DrawCharacterGrid();
// Marks or unmarks the picked cell by inverting its blink bit on screen.
void TogglePickerMark();
// Writes the marked swatch blinking (marked) or plain.
void DrawSwatch(bool marked);
