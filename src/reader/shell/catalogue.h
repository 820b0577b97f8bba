// The built-in menu catalogue of the issue.
#pragma once

#include <cstdint>

#include "common/menu_catalogue.h"

// Clears and fills MenuCatalogue, MenuParent and GroupChoice.
void FillCatalogue();
