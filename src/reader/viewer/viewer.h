// The article viewer.
#pragma once

#include <cstdint>

#include "common/types.h"

void OpenArticle(const CountedString<255>& path, uint8_t entry_index, uint8_t print_allowed,
                 int32_t start_line);

// The command loop and its pieces, on the article that is loaded.
void RunViewer(int16_t top_line, const CountedString<60>& title,
               const CountedString<20>& picture_path, uint8_t print_allowed, uint8_t entry_index);
// Rows 2 to 24: lines top_line .. top_line + 22, BlankLine below the end.
void RenderPage(int16_t top_line);
// Into 1 .. max(1, LineCount - 22). Takes the unclamped value wide, so a
// step from a start line far beyond the end cannot wrap round.
int16_t ClampTopLine(int32_t top_line);
// Every line to LPT1, each followed by CR LF; stops at the first error.
void PrintArticle();
