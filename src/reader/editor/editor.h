// The appearance editor.
#pragma once

// Draws the editor's box over the menu screen and lets the user recolour
// character classes, single codes, the bar, the pattern and the highlight
// until "Vissza" or Esc. Changes stay in memory; the box is left on screen
// for the caller to redraw over.
void RunAppearanceEditor();
