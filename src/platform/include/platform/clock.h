// Clock and pseudo-random generator.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since start; virtual under the headless frontend.
uint64_t ClockMs();
// 70 Hz frames since start.
uint64_t FrameCount();

// Seeds from the clock, or from --seed=N when given.
void Randomize();
// Uniform in 0 .. range - 1 (0 when range is 0).
uint32_t Random(uint32_t range);

}  // namespace platform
