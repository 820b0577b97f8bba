#include "editor/editor.h"

// Arrives with the appearance editor; until then the entry returns at once.
void RunAppearanceEditor() {}
