// A frontend with no screen and nobody at it, for the tests and the
// benchmarks (no program has it): it hands out the events queued for it and
// logs what it is shown and asked. Its clock is virtual unless told
// otherwise, so nothing waits.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/frontend.h"

namespace platform {

class NullFrontend : public Frontend {
 public:
  // Shared with the test, since the machine owns the frontend.
  struct Log {
    static constexpr size_t kLoggedWaits = 4096;  // a benchmark waits without end
    int presents = 0;
    int bells = 0;
    int waits = 0;
    std::vector<int> timeouts_ms;  // of the first kLoggedWaits WaitEvent calls
    DisplayCopy shown;             // the last display presented
  };
  struct Settings {
    bool has_pointer = true;
    bool virtual_clock = true;
    bool owns_terminal = false;
    bool draws_blink = false;  // as a window does
    // Once the queue is empty: this event at every wait, else a quit
    // request when quit_at_end, else no event.
    std::optional<InputEvent> always;
    bool quit_at_end = false;
    bool keep_display = true;  // copy each display into the log
    // Called at every present, before the display is copied.
    std::function<void(const DisplayState&)> on_present;
  };

  NullFrontend();
  explicit NullFrontend(Settings settings, std::shared_ptr<Log> log = nullptr);

  void Present(const DisplayState& display) override;
  bool WaitEvent(InputEvent& event, int timeout_ms) override;
  void Bell() override { ++log_->bells; }
  bool HasPointer() const override { return settings_.has_pointer; }
  bool VirtualClock() const override { return settings_.virtual_clock; }
  bool OwnsTerminal() const override { return settings_.owns_terminal; }
  bool DrawsBlink() const override { return settings_.draws_blink; }

  Settings& settings() { return settings_; }
  const std::shared_ptr<Log>& log() const { return log_; }

  std::deque<InputEvent> events;

 private:
  Settings settings_;
  std::shared_ptr<Log> log_;
};

}  // namespace platform
