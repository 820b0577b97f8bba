#include "platform/mouse_driver.h"

#include <algorithm>

#include "machine_internal.h"
#include "platform/bios_video.h"
#include "platform/machine.h"

namespace platform {
namespace {

constexpr int kButtons = 2;
// A release busy-loop reads the same button over and over without ever
// waiting; a few identical reads in a row become an idle point so that it
// costs no CPU. Reads that differ are a pass of an input loop at work.
constexpr int kReadsBeforeIdle = 4;
// A latched press that the program has not read for this many idle points
// is dropped: the program is not looking at that button (it waits for a
// key), and holding the press would keep the input from settling.
constexpr int kStaleLatchIdlePoints = 4;

int visibility = -1;  // the pointer is shown while this is 0
uint16_t pointer_x = 320, pointer_y = 100;
bool held[kButtons] = {};       // as the latest event says
int reads_owed[kButtons] = {};  // reads before a press may be released
int idle_since_read[kButtons] = {};
// The last read and how many identical ones ended with it. Nothing changes
// between two idle points but the latches the reads pay off, so a read
// that repeats the one before is the program spinning.
struct ReadSeen {
  MouseRead read = MouseRead::Position;
  uint16_t bx = 0, cx = 0, dx = 0;
  bool operator==(const ReadSeen&) const = default;
};
ReadSeen last_read;
int reads_in_a_row = 0;

bool Present() {
  return internal::FrontendHasPointer();
}

bool ReportedDown(int button) {
  return held[button] || reads_owed[button] > 0;
}

MouseRegisters ReadState(MouseRead read) {
  if (reads_in_a_row >= kReadsBeforeIdle) internal::SpinIdlePoll();
  MouseRegisters out;
  out.bx = static_cast<uint16_t>((ReportedDown(0) ? 1 : 0) | (ReportedDown(1) ? 2 : 0));
  // In text mode the driver moves in whole cells.
  bool text = VideoMode() != kGraphicsMode;
  out.cx = text ? static_cast<uint16_t>(pointer_x & ~7u) : pointer_x;
  out.dx = text ? static_cast<uint16_t>(pointer_y & ~7u) : pointer_y;
  // Only a read of the button itself, seeing it down, pays off its latch.
  int button = read == MouseRead::LeftButton ? 0 : read == MouseRead::RightButton ? 1 : -1;
  if (button >= 0) {
    idle_since_read[button] = 0;
    if (reads_owed[button] > 0) --reads_owed[button];
  }
  ReadSeen seen{read, out.bx, out.cx, out.dx};
  reads_in_a_row = seen == last_read ? reads_in_a_row + 1 : 1;
  last_read = seen;
  return out;
}

}  // namespace

MouseRegisters MouseInterrupt(uint16_t function, MouseRead read) {
  // Only a state read is a poll: a quit never starts between a hide and
  // its show.
  if (function == 3) internal::CheckQuit();
  MouseRegisters out;
  if (!Present()) return out;
  switch (function) {
    case 0:
      visibility = -1;
      for (int b = 0; b < kButtons; ++b) reads_owed[b] = 0;
      out.ax = 0xFFFF;
      out.bx = kButtons;
      break;
    case 1:
      visibility = std::min(visibility + 1, 0);
      break;
    case 2:
      --visibility;
      break;
    case 3:
      out = ReadState(read);
      break;
    default:
      break;
  }
  return out;
}

namespace internal {

void ApplyMouseEvent(const InputEvent& event) {
  pointer_x = std::min<uint16_t>(event.mouse_x, 639);
  pointer_y = std::min<uint16_t>(event.mouse_y, 199);
  for (int b = 0; b < kButtons; ++b) {
    bool down = (event.buttons >> b) & 1;
    if (down && !held[b]) {
      reads_owed[b] = std::max<int>(reads_owed[b], std::max<int>(event.min_reads, 1));
      idle_since_read[b] = 0;
    }
    held[b] = down;
  }
}

bool MouseLatchPending() {
  for (int b = 0; b < kButtons; ++b) {
    if (reads_owed[b] > 0) return true;
  }
  return false;
}

void MouseIdlePoint() {
  reads_in_a_row = 0;
  for (int b = 0; b < kButtons; ++b) {
    if (reads_owed[b] > 0 && ++idle_since_read[b] > kStaleLatchIdlePoints) reads_owed[b] = 0;
  }
}

bool MouseButtonDown() {
  for (int b = 0; b < kButtons; ++b) {
    if (ReportedDown(b)) return true;
  }
  return false;
}

bool PointerVisible() {
  return Present() && visibility == 0;
}
uint16_t PointerX() {
  return pointer_x;
}
uint16_t PointerY() {
  return pointer_y;
}

void ResetMouse() {
  visibility = -1;
  pointer_x = 320;
  pointer_y = 100;
  for (int b = 0; b < kButtons; ++b) {
    held[b] = false;
    reads_owed[b] = 0;
    idle_since_read[b] = 0;
  }
  last_read = ReadSeen{};
  reads_in_a_row = 0;
}

}  // namespace internal
}  // namespace platform
