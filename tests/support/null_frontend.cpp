/*
 * Plays back queued input events and records presents and waits in a log the test can share.
 */
#include "support/null_frontend.h"

namespace platform {

NullFrontend::NullFrontend() : NullFrontend(Settings{}) {}

// Without a log from the caller it makes its own, so log_ is never null.
NullFrontend::NullFrontend(Settings settings, std::shared_ptr<Log> log)
    : settings_(std::move(settings)), log_(log ? std::move(log) : std::make_shared<Log>()) {}

void NullFrontend::Present(const DisplayState& display) {
  ++log_->presents;
  if (settings_.on_present) settings_.on_present(display);
  if (settings_.keep_display) log_->shown.Take(display);
}

bool NullFrontend::WaitEvent(InputEvent& event, int timeout_ms) {
  ++log_->waits;
  // The count goes on past the cap; only the list of timeouts stops growing.
  if (log_->timeouts_ms.size() < Log::kLoggedWaits) log_->timeouts_ms.push_back(timeout_ms);
  if (!events.empty()) {
    event = events.front();
    events.pop_front();
    return true;
  }
  if (settings_.always) {
    event = *settings_.always;
    return true;
  }
  if (!settings_.quit_at_end) return false;
  event = InputEvent{};
  event.kind = InputEvent::Kind::Quit;
  return true;
}

}  // namespace platform
