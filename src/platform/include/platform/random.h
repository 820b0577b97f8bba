// The pseudo-random generator of the program's run-time library.
#pragma once

#include <cstdint>

namespace platform {

// Seeds from the clock, or from --seed=N when given.
void Randomize();
// Uniform in 0 .. range - 1 (0 when range is 0).
uint32_t Random(uint32_t range);

}  // namespace platform
