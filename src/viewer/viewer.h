// The article viewer.
#pragma once

#include <cstdint>

#include "shell/types.h"

// Declares the viewer's entry call; start_line is as wide as Bookmark::TopLine.
void OpenArticle(const CountedString<255>& path, uint8_t entry_index, uint8_t print_allowed,
                 int32_t start_line);
