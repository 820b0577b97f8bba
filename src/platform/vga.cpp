#include "platform/vga.h"

#include <cstring>

#include "machine_internal.h"
#include "platform/machine.h"

namespace platform {
namespace {

constexpr uint16_t kDacReadIndexPort = 0x3C7;

uint8_t dac[256 * 3];
uint8_t write_index = 0;
uint8_t write_component = 0;  // 0 red, 1 green, 2 blue
uint8_t read_index = 0;
uint8_t read_component = 0;
// The phase (see RetracePhase) seen by the previous 3DAh read; a read in the
// same phase would only spin.
uint64_t last_phase = ~0ull;

// Two phases per frame: even = in retrace, odd = displaying.
uint64_t RetracePhase(uint64_t ns) {
  uint64_t frame = internal::FrameOf(ns);
  bool retrace = ns - internal::FrameStartNs(frame) < internal::kRetraceNs;
  return frame * 2 + (retrace ? 0 : 1);
}

uint64_t PhaseStartNs(uint64_t phase) {
  uint64_t start = internal::FrameStartNs(phase / 2);
  return phase % 2 == 0 ? start : start + internal::kRetraceNs;
}

uint8_t ReadInputStatus() {
  internal::CheckQuit();
  internal::NoteTimeWatched();
  uint64_t phase = RetracePhase(internal::NowNs());
  if (phase == last_phase) {
    // The program is spinning on the retrace bit: an idle point, and then
    // the clock moves (or we sleep) to the bit's next change.
    PresentIfChanged();
    ++phase;
    internal::WaitUntilNs(PhaseStartNs(phase));
  }
  last_phase = phase;
  return phase % 2 == 0 ? kRetraceBit : 0;
}

uint8_t ReadDac() {
  uint8_t value = dac[read_index * 3 + read_component];
  if (++read_component == 3) {
    read_component = 0;
    ++read_index;
  }
  return value;
}

}  // namespace

void PortWrite(uint16_t port, uint8_t value) {
  switch (port) {
    case kDacWriteIndexPort:
      write_index = value;
      write_component = 0;
      break;
    case kDacReadIndexPort:
      read_index = value;
      read_component = 0;
      break;
    case kDacDataPort:
      dac[write_index * 3 + write_component] = value & 0x3F;
      if (++write_component == 3) {
        write_component = 0;
        ++write_index;  // wraps from 255 to 0 as the DAC does
      }
      break;
    default:
      break;
  }
}

uint8_t PortRead(uint16_t port) {
  switch (port) {
    case kInputStatusPort:
      return ReadInputStatus();
    case kDacDataPort:
      return ReadDac();
    case kDacWriteIndexPort:
      return write_index;
    default:
      return 0xFF;  // nothing answers on an unused port
  }
}

// Nothing interrupts the emulated machine between two of its calls, so
// there is nothing to mask.
void DisableInterrupts() {}
void EnableInterrupts() {}

const uint8_t* DacPalette() {
  return dac;
}

namespace internal {

uint8_t* Dac() {
  return dac;
}

void LoadDefaultPalette() {
  uint8_t* out = dac;
  auto put = [&out](uint8_t r, uint8_t g, uint8_t b) {
    *out++ = r;
    *out++ = g;
    *out++ = b;
  };
  // 0-15: the sixteen text colours.
  for (int c = 0; c < 16; ++c) {
    int i = (c & 8) ? 21 : 0;
    int r = ((c & 4) ? 42 : 0) + i, g = ((c & 2) ? 42 : 0) + i, b = ((c & 1) ? 42 : 0) + i;
    if (c == 6) g = 21;  // brown, not dark yellow
    put(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  }
  // 16-31: a grey ramp.
  static constexpr uint8_t kGreys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                         28, 32, 36, 40, 45, 50, 56, 63};
  for (uint8_t grey : kGreys) put(grey, grey, grey);
  // 32-247: nine hue circles of 24 steps, three brightnesses by three
  // saturations; each circle goes blue, magenta, red, yellow, green, cyan.
  static constexpr uint8_t kHigh[3] = {63, 28, 16};
  static constexpr uint8_t kLow[3][3] = {{0, 31, 45}, {0, 14, 20}, {0, 8, 11}};
  for (int v = 0; v < 3; ++v) {
    for (int s = 0; s < 3; ++s) {
      uint8_t hi = kHigh[v], lo = kLow[v][s];
      auto step = [&](int k) { return static_cast<uint8_t>(lo + (hi - lo) * k / 4); };
      for (int k = 0; k < 4; ++k) put(step(k), lo, hi);  // blue -> magenta
      for (int k = 4; k > 0; --k) put(hi, lo, step(k));  // magenta -> red
      for (int k = 0; k < 4; ++k) put(hi, step(k), lo);  // red -> yellow
      for (int k = 4; k > 0; --k) put(step(k), hi, lo);  // yellow -> green
      for (int k = 0; k < 4; ++k) put(lo, hi, step(k));  // green -> cyan
      for (int k = 4; k > 0; --k) put(lo, step(k), hi);  // cyan -> blue
    }
  }
  // 248-255: black.
  while (out < dac + sizeof dac) *out++ = 0;
}

void ResetVga() {
  std::memset(dac, 0, sizeof dac);
  write_index = write_component = 0;
  read_index = read_component = 0;
  last_phase = ~0ull;
}

}  // namespace internal
}  // namespace platform
