// The emulated memory that the reader touches directly: the two text
// memories and the VGA's mode-13h memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint16_t kColourTextSegment = 0xB800;
constexpr uint16_t kMonoTextSegment = 0xB000;
constexpr uint16_t kVgaSegment = 0xA000;
constexpr size_t kTextMemoryBytes = 0x4000;  // 16 KiB each; a screen uses 4,000
constexpr size_t kVgaMemoryBytes = 0x10000;  // mode 13h uses 64,000

// Bytes of an unmapped segment read as FFh; writes to it are dropped.
uint8_t PeekByte(uint16_t segment, uint16_t offset);
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);
// Direct access for bulk copies (a picture row, a screen line); null for an
// unmapped segment. Writes through it are seen at the next present.
uint8_t* SegmentMemory(uint16_t segment);
size_t SegmentSize(uint16_t segment);

}  // namespace platform
