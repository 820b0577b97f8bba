#include "platform/bios_video.h"

#include <cstring>

#include "machine_internal.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace platform {
namespace {

uint8_t video_mode = kTextMode;
CursorShape cursor_shape;

void ClearText(uint8_t* text) {
  for (size_t i = 0; i < kTextMemoryBytes; i += 2) {
    text[i] = ' ';
    text[i + 1] = 0x07;
  }
}

}  // namespace

void SetVideoMode(uint8_t mode) {
  if (mode == kTextMode) {
    video_mode = mode;
    ClearText(internal::ColourText());
    // On a monochrome adapter the displayed memory is the other one; a mode
    // set must leave the shown screen blank there too.
    if (Options().adapter == Adapter::Monochrome) ClearText(internal::MonoText());
    cursor_shape = CursorShape{};
    ConsoleGotoXY(1, 1);
  } else if (mode == kGraphicsMode) {
    video_mode = mode;
    std::memset(internal::VgaMemory(), 0, kVgaMemoryBytes);
    internal::LoadDefaultPalette();
  }
}

uint8_t VideoMode() {
  return video_mode;
}

CursorShape ReadCursorShape() {
  return cursor_shape;
}

void SetCursorShape(uint8_t start, uint8_t end) {
  // The BIOS keeps five bits of each line plus the hide bit of the start.
  cursor_shape.start = start & 0x3F;
  cursor_shape.end = end & 0x1F;
}

CursorShape EmulatedCursor(CursorShape requested) {
  constexpr uint8_t kHide = 0x20;
  constexpr int kLastLine = 15;      // of the 16-line VGA cell
  constexpr int kUnderlineEnd = 14;  // where the VGA's own underline ends
  int start = requested.start & 0x1F;
  int end = requested.end & 0x1F;
  uint8_t hide = requested.start & kHide;
  if (start > end || end > 7) return requested;
  if (end <= 3) return requested;
  if (end - start <= 2) {
    start = kUnderlineEnd - (end - start);
    end = kUnderlineEnd;
  } else if (start <= 2) {
    end = kLastLine;
  } else {
    start = (kLastLine + 1) / 2;
    end = kLastLine;
  }
  return {static_cast<uint8_t>(start | hide), static_cast<uint8_t>(end)};
}

CursorShape DisplayedCursor() {
  return EmulatedCursor(cursor_shape);
}

namespace internal {

void ResetVideo() {
  video_mode = kTextMode;
  cursor_shape = CursorShape{};
}

}  // namespace internal
}  // namespace platform
