/*
 * Changes video modes through the BIOS, and reaches the palette and the retrace status through the
 * VGA's ports.
 */
#include "picture/vga_ops.h"

#include "platform/bios_video.h"
#include "platform/vga.h"

void SetGraphicsMode() {
  platform::SetVideoMode(platform::kGraphicsMode);
}

void SetTextMode() {
  platform::SetVideoMode(platform::kTextMode);
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform::PortWrite(platform::kDacWriteIndexPort, index);
  platform::DisableInterrupts();
  platform::PortWrite(platform::kDacDataPort, red);
  platform::PortWrite(platform::kDacDataPort, green);
  platform::PortWrite(platform::kDacDataPort, blue);
  platform::EnableInterrupts();
}

void WaitRetraceStart() {
  // Sits out a retrace already under way, so that a call in the middle of one waits for the next
  // full one.
  while (platform::PortRead(platform::kInputStatusPort) & platform::kRetraceBit) {
  }
  while (!(platform::PortRead(platform::kInputStatusPort) & platform::kRetraceBit)) {
  }
}
