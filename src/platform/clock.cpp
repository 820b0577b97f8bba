#include "platform/clock.h"

#include <time.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "machine_internal.h"

namespace platform {
namespace {

bool virtual_clock = false;
uint64_t virtual_ns = 0;
uint64_t start_ns = 0;
// The program read the clock since the last idle point: it is timing
// something, and the next idle wait must end when the time it sees moves.
bool time_watched = false;

uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint64_t ClockMs() {
  internal::NoteTimeWatched();
  return internal::NowNs() / 1'000'000;
}
uint64_t FrameCount() {
  internal::NoteTimeWatched();
  return internal::FrameOf(internal::NowNs());
}

namespace internal {

uint64_t NowNs() {
  return virtual_clock ? virtual_ns : MonotonicNs() - start_ns;
}

// Exact 1/70 s frames: frame n starts at ceil(n * 10^9 / 70) ns.
uint64_t FrameOf(uint64_t ns) {
  return ns * 70 / 1'000'000'000ull;
}
uint64_t FrameStartNs(uint64_t frame) {
  return (frame * 1'000'000'000ull + 69) / 70;
}

void AdvanceVirtualClock(uint64_t ns) {
  virtual_ns += ns;
}

void SleepUntilNs(uint64_t ns) {
#ifdef __EMSCRIPTEN__
  // A page sleeps by giving the browser its thread back (to draw what was
  // presented and to take input); a sleeping thread there would only spin.
  uint64_t now = MonotonicNs() - start_ns;
  if (ns > now) emscripten_sleep(static_cast<unsigned>((ns - now + 999'999) / 1'000'000));
#else
  uint64_t target = start_ns + ns;
  timespec until{static_cast<time_t>(target / 1'000'000'000ull),
                 static_cast<long>(target % 1'000'000'000ull)};
  // A signal (SIGTERM asking to quit) cuts the sleep short; sleep on.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
#endif
}

void WaitUntilNs(uint64_t ns) {
  if (virtual_clock) {
    if (ns > virtual_ns) virtual_ns = ns;
  } else {
    SleepUntilNs(ns);
  }
}

void NoteTimeWatched() {
  time_watched = true;
}

bool TakeTimeWatched() {
  bool watched = time_watched;
  time_watched = false;
  return watched;
}

void ResetClock(bool is_virtual) {
  virtual_clock = is_virtual;
  virtual_ns = 0;
  time_watched = false;
  start_ns = MonotonicNs();
}

bool VirtualClock() {
  return virtual_clock;
}

}  // namespace internal
}  // namespace platform
