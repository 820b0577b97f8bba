// The idle point: where a polling program hands the machine a moment to
// show what changed and to take the next input.
#include "platform/machine.h"
#include "platform/machine_internal.h"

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
      if (internal::Quitting()) ExitProgram(internal::ActiveFrontend()->QuitExitCode());
      RequestQuit();
      break;
    case InputEvent::Kind::None:
      break;
  }
}

}  // namespace

void IdlePoll() {
  internal::CheckQuit();
  Frontend* frontend = internal::ActiveFrontend();
  if (!frontend) return;
  internal::MouseIdlePoint();
  PresentIfChanged();
  bool pending = internal::KeyWaiting() || internal::MouseLatchPending();
  int timeout_ms = internal::kIdleTimeoutMs;
  if (internal::VirtualClock()) {
    // A script's next step waits until the program has taken all earlier
    // input; meanwhile the virtual clock stands still.
    if (pending) return;
    uint64_t now = internal::NowNs();
    internal::WaitUntilNs(internal::FrameStartNs(internal::FrameOf(now) + 1));
  } else if (pending) {
    // A live frontend is still read, without waiting, so that a release
    // or Ctrl-Break reaches a program that is busy with earlier input.
    timeout_ms = 0;
  }
  InputEvent event;
  bool got = frontend->WaitEvent(event, timeout_ms);
  while (got) {
    Apply(event);
    if (!event.more) break;
    event = InputEvent{};
    got = frontend->WaitEvent(event, 0);
  }
  internal::CheckQuit();
}

}  // namespace platform
