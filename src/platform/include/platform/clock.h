// The clock: milliseconds and the VGA's 70 Hz frames.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since start; virtual under the headless frontend.
uint64_t ClockMs();
// 70 Hz frames since start.
uint64_t FrameCount();

}  // namespace platform
