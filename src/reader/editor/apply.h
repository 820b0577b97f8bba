// The rules by which a confirmed choice changes the colour table and the
// highlight colour.
#pragma once

#include <cstdint>

// The attribute after part (1 background, 2 foreground, 3 blink) is
// applied with colour; the other halves of the attribute are kept.
uint8_t ApplyPart(uint8_t attr, uint8_t part, uint8_t colour);
// Whether AttrTable[code] (1-261) belongs to class item chosen_class; item
// 1 means the single picked code.
bool CodeMatches(uint8_t chosen_class, uint8_t picked_code, int code);
// Applies part with colour to every AttrTable entry of chosen_class.
// Entry 0 and the caption colours 256-259 are never touched.
void ApplyToTable(uint8_t chosen_class, uint8_t part, uint8_t colour, uint8_t picked_code);
// Applies the run's choice (ChosenClass, CurrentPart, the grids' marks).
// For "Menü" it sets HighlightMask and shows it on the "Menü" row at once.
void ApplyChoice();
