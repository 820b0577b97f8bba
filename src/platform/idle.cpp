// The idle point: where a polling program hands the machine a moment to
// show what changed and to take the next input.
#include <time.h>

#include <algorithm>
#include <cstdint>

#include "machine_internal.h"
#include "platform/machine.h"

namespace platform {
namespace {

void Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      internal::ApplyKeyEvent(event);
      break;
    case InputEvent::Kind::Mouse:
      internal::ApplyMouseEvent(event);
      break;
    case InputEvent::Kind::Quit:
      // Asked again while the hook runs: the hook is waiting for input that
      // will not come, so end now rather than hang.
      if (internal::Quitting()) ExitProgram(internal::FrontendQuitExitCode());
      RequestQuit();
      break;
    case InputEvent::Kind::None:
      break;
  }
}

// How long an interactive idle poll may wait for input: without a deadline
// (-1) unless something can change without input; then until the first
// moment that can change anything. Nothing that matters is missed, and an
// idle reader does not wake at all.
// A spin (a busy loop on the mouse buttons) is only probably an idle
// point, so it waits a frame at most: should the program be in the middle
// of its work instead, it goes on after that frame.
int IdleTimeoutMs(bool spin) {
  uint64_t now = internal::NowNs();
  uint64_t deadline = internal::NextBlinkEdgeNs(now);
  // A program that watches time, or acts on every pass while a button is
  // down, sees something new at the next frame (the retrace, the tick).
  if (internal::TakeTimeWatched() || internal::MouseButtonDown() || spin) {
    deadline = std::min(deadline, internal::FrameStartNs(internal::FrameOf(now) + 1));
  }
  if (deadline == UINT64_MAX) return -1;
  uint64_t wait_ns = deadline > now ? deadline - now : 0;
  return static_cast<int>((wait_ns + 999'999) / 1'000'000);  // never wake before it
}

void Idle(bool spin) {
  internal::CheckQuit();
  Frontend* frontend = internal::ActiveFrontend();
  if (!frontend) return;
  internal::MouseIdlePoint();
  PresentIfChanged();
  internal::KeepIfAsked();
  bool pending = internal::KeyWaiting() || internal::MouseLatchPending();
  int timeout_ms = 0;
  if (internal::VirtualClock()) {
    // A script's next step waits until the program has taken all earlier
    // input; meanwhile the virtual clock stands still.
    internal::TakeTimeWatched();
    if (pending) return;
    uint64_t now = internal::NowNs();
    internal::WaitUntilNs(internal::FrameStartNs(internal::FrameOf(now) + 1));
  } else if (pending) {
    // A live frontend is still read, without waiting, so that a release
    // or Ctrl-Break reaches a program that is busy with earlier input.
    internal::TakeTimeWatched();
  } else {
    timeout_ms = IdleTimeoutMs(spin);
  }
  internal::TakeEvents(*frontend, timeout_ms);
  internal::CheckQuit();
}

}  // namespace

void IdlePoll() {
  Idle(false);
}

namespace internal {

void SpinIdlePoll() {
  Idle(true);
}

void TakeEvents(Frontend& frontend, int timeout_ms) {
  InputEvent event;
  bool got = frontend.WaitEvent(event, timeout_ms);
  while (got) {
    Apply(event);
    if (!event.more) break;
    event = InputEvent{};
    got = frontend.WaitEvent(event, 0);
  }
}

void ListenWhileBusy() {
  CheckQuit();
  Frontend* frontend = ActiveFrontend();
  // A script's next step waits for the next poll as always.
  if (!frontend || VirtualClock()) return;
  constexpr int64_t kEveryNs = 50'000'000;
  static int64_t last_ns = 0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t now_ns = int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  if (now_ns - last_ns < kEveryNs) return;
  last_ns = now_ns;
  TakeEvents(*frontend, 0);
  CheckQuit();
}

}  // namespace internal
}  // namespace platform
