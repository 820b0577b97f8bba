// The PCX picture viewer on VGA mode 13h.
#pragma once

#include <cstdint>

#include "common/types.h"

void ShowPicture(const CountedString<255>& file_name, uint8_t in_colour);
