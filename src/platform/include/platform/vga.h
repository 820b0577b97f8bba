// The VGA ports the picture viewer drives: the DAC and input status 1.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;

// 3C8h sets the write index and resets the component counter; each write to
// 3C9h stores the next component (red, green, blue, then the next index),
// 6 bits kept. 3DAh bit 3 follows a 70 Hz vertical retrace; a read that
// would only spin advances (headless) or waits for (interactive) the clock.
void PortWrite(uint16_t port, uint8_t value);
uint8_t PortRead(uint16_t port);
void DisableInterrupts();
void EnableInterrupts();

// 256 x (r, g, b) with 6-bit components.
const uint8_t* DacPalette();

}  // namespace platform
