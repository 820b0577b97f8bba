// The built-in menu catalogue of the issue.
#pragma once

#include <cstdint>

#include "common/menu_catalogue.h"

// Clears and fills MenuCatalogue, MenuParent and GroupChoice.
void FillCatalogue();
// Target as a number: leading blanks skipped, invalid text gives 0; the low
// 8 bits are used.
uint8_t TargetNumber(const MenuEntry& entry);
