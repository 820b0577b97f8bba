// BIOS video services (interrupt 10h) that the reader uses.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kGraphicsMode = 0x13;

// Service 00h. Mode 3 clears the colour text memory and sets the default
// cursor shape (06h, 07h); mode 13h clears the VGA memory and loads the
// default palette. Other modes are ignored.
void SetVideoMode(uint8_t mode);
uint8_t VideoMode();

// Service 03h (page 0): CH = start scan line, CL = end scan line.
struct CursorShape {
  uint8_t start = 6;  // bit 5 set = cursor hidden
  uint8_t end = 7;
};
CursorShape ReadCursorShape();
// Service 01h.
void SetCursorShape(uint8_t start, uint8_t end);

}  // namespace platform
