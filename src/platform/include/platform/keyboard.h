// The keyboard as a BIOS delivers it: a bounded buffer of keys; an extended
// key reads as 0 and then its scan code.
#pragma once

#include <cstdint>

namespace platform {

constexpr int kKeyboardBufferKeys = 15;  // a full buffer drops the key and beeps

// True when a byte is waiting. A false answer is an idle point.
bool KeyPressed();
// True when a byte is waiting in the buffer, without an idle point: for
// emptying the buffer, where input not yet typed must stay for later.
bool KeyBuffered();
// Blocks until a byte is waiting and returns it.
uint8_t ReadKey();
// Ctrl-Break ends the program while this is on (the default at start);
// once switched off it arrives as an ordinary key (0, 0).
void SetBreakCheck(bool enabled);

}  // namespace platform
