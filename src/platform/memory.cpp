/*
 * Keeps the emulated video memory in three static buffers, reached either by segment and offset
 * with a bounds check or through raw pointers to the same bytes.
 */
#include "platform/memory.h"

#include <cstring>

#include "machine_internal.h"

namespace platform {
namespace {

uint8_t colour_text[kTextMemoryBytes];
uint8_t mono_text[kTextMemoryBytes];
uint8_t vga_memory[kVgaMemoryBytes];

}  // namespace

uint8_t* SegmentMemory(uint16_t segment) {
  switch (segment) {
    case kColourTextSegment:
      return colour_text;
    case kMonoTextSegment:
      return mono_text;
    case kVgaSegment:
      return vga_memory;
    default:
      return nullptr;
  }
}

// Must list the same segments as SegmentMemory, since the byte accessors bound their offsets by
// this size.
size_t SegmentSize(uint16_t segment) {
  switch (segment) {
    case kColourTextSegment:
    case kMonoTextSegment:
      return kTextMemoryBytes;
    case kVgaSegment:
      return kVgaMemoryBytes;
    default:
      return 0;
  }
}

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  uint8_t* memory = SegmentMemory(segment);
  // An unknown segment and an offset past the buffer both read as 0xFF; offsets never wrap.
  if (!memory || offset >= SegmentSize(segment)) return 0xFF;
  return memory[offset];
}

void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
  uint8_t* memory = SegmentMemory(segment);
  if (memory && offset < SegmentSize(segment)) memory[offset] = value;
}

namespace internal {

uint8_t* ColourText() {
  return colour_text;
}
uint8_t* MonoText() {
  return mono_text;
}
uint8_t* VgaMemory() {
  return vga_memory;
}

uint8_t* DisplayedText() {
  return Options().adapter == Adapter::Monochrome ? mono_text : colour_text;
}

void ResetMemory() {
  // A freshly booted screen: blanks in light grey on black.
  for (uint8_t* text : {colour_text, mono_text}) {
    // Steps by a (code, attribute) cell, so i = 2 fills bytes 2 and 3; the size must be even.
    for (size_t i = 0; i < kTextMemoryBytes; i += 2) {
      text[i] = ' ';
      text[i + 1] = 0x07;
    }
  }
  std::memset(vga_memory, 0, sizeof vga_memory);
}

}  // namespace internal
}  // namespace platform
