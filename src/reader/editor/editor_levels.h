// The levels below the class menu.
#pragma once

// Lets the user mark a cell of the character grid; ends with EditorKey 13
// (picked) or 27 (cancelled).
void RunCharacterPicker();
// The part menu, then the colour grid or the blink change, and the apply.
void RunPartStep();
// Lets the user mark a swatch; ends with EditorKey 13 (chosen) or 27.
void RunColourGrid();
