// The shell's global state (all zero before start-up).
#pragma once

#include <cstdint>

// 0 = colour scheme, 1 = monochrome scheme, 2 = not yet decided (start-up).
inline uint8_t DisplayScheme = 0;
// 1 = pictures are shown, 0 = not, 2 = not yet decided (start-up).
inline uint8_t VgaPictures = 0;
// 1 = text screen at B800h, any other value = B000h.
inline uint8_t ScreenSegment = 0;
inline uint8_t CurrentGroup = 0;
inline bool QuitRequested = false;
