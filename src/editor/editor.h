// The appearance editor.
#pragma once

void RunAppearanceEditor();
