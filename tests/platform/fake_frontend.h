// The machine for unit tests, around the platform's null frontend: it hands
// out queued events, counts presents and bells, and keeps the last display
// shown.
#pragma once

#include <memory>
#include <vector>

#include "platform/machine.h"
#include "support/null_frontend.h"

namespace test {

inline platform::InputEvent KeyEvent(uint8_t ascii, uint8_t scan = 0, bool more = false) {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Key;
  event.ascii = ascii;
  event.scan = scan;
  event.more = more;
  return event;
}

inline platform::InputEvent MouseEvent(uint16_t x, uint16_t y, uint8_t buttons,
                                       uint16_t min_reads = 1, bool more = false) {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Mouse;
  event.mouse_x = x;
  event.mouse_y = y;
  event.buttons = buttons;
  event.min_reads = min_reads;
  event.more = more;
  return event;
}

// A started machine around a fresh null frontend; stopped at destruction.
struct FakeMachine {
  std::shared_ptr<platform::NullFrontend::Log> record =
      std::make_shared<platform::NullFrontend::Log>();
  platform::NullFrontend* frontend = nullptr;

  explicit FakeMachine(platform::MachineOptions options = {},
                       std::vector<platform::InputEvent> events = {}, bool has_pointer = true,
                       bool quit_at_end = false, bool virtual_clock = true) {
    platform::NullFrontend::Settings settings;
    settings.has_pointer = has_pointer;
    settings.quit_at_end = quit_at_end;
    settings.virtual_clock = virtual_clock;
    auto fake = std::make_unique<platform::NullFrontend>(settings, record);
    fake->events.assign(events.begin(), events.end());
    frontend = fake.get();
    platform::StartMachine(options, std::move(fake));
  }
  ~FakeMachine() { platform::StopMachine(); }
  FakeMachine(const FakeMachine&) = delete;
  FakeMachine& operator=(const FakeMachine&) = delete;
};

}  // namespace test
