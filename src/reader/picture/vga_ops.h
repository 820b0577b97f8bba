// The VGA operations of the picture viewer: the two BIOS modes, one DAC
// entry, and the wait for the start of a vertical retrace.
#pragma once

#include <cstdint>

// Mode 13h: 320x200 with 256 colours at A000h; the BIOS clears the memory
// and loads its default palette.
void SetGraphicsMode();
// Mode 03h: 80x25 colour text; the text screen is blank afterwards.
void SetTextMode();
// Index to 3C8h, then red, green, blue to 3C9h with interrupts off, so that
// no handler can move the DAC's component counter between the three.
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Returns at the start of a vertical retrace: 3DAh bit 3 first 0, then 1.
void WaitRetraceStart();
