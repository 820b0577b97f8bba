// A scripted frontend for unit tests of the machine: it hands out queued
// events, counts presents and bells, and keeps the last display shown.
#pragma once

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "platform/frontend.h"
#include "platform/machine.h"

namespace test {

class FakeFrontend : public platform::Frontend {
 public:
  struct Record {
    int presents = 0;
    int bells = 0;
    int waits = 0;
    std::vector<int> timeouts_ms;  // of every WaitEvent call
    platform::DisplayState last;
    std::vector<uint8_t> text;  // the last presented text cells
  };

  FakeFrontend(std::shared_ptr<Record> record, bool has_pointer, bool quit_at_end)
      : record_(std::move(record)), has_pointer_(has_pointer), quit_at_end_(quit_at_end) {}

  void Present(const platform::DisplayState& display) override {
    ++record_->presents;
    record_->last = display;
    record_->text.assign(display.text_cells, display.text_cells + 4000);
  }
  bool WaitEvent(platform::InputEvent& event, int timeout_ms) override {
    ++record_->waits;
    record_->timeouts_ms.push_back(timeout_ms);
    if (events.empty()) {
      if (!quit_at_end_) return false;
      event = platform::InputEvent{};
      event.kind = platform::InputEvent::Kind::Quit;
      return true;
    }
    event = events.front();
    events.pop_front();
    return true;
  }
  void Bell() override { ++record_->bells; }
  bool HasPointer() const override { return has_pointer_; }
  bool VirtualClock() const override { return virtual_clock; }
  bool OwnsTerminal() const override { return owns_terminal; }

  std::deque<platform::InputEvent> events;
  bool virtual_clock = true;
  bool owns_terminal = false;

 private:
  std::shared_ptr<Record> record_;
  bool has_pointer_;
  bool quit_at_end_;
};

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

// A started machine around a fresh fake frontend; stopped at destruction.
struct FakeMachine {
  std::shared_ptr<FakeFrontend::Record> record = std::make_shared<FakeFrontend::Record>();
  FakeFrontend* frontend = nullptr;

  explicit FakeMachine(platform::MachineOptions options = {},
                       std::vector<platform::InputEvent> events = {}, bool has_pointer = true,
                       bool quit_at_end = false, bool virtual_clock = true) {
    auto fake = std::make_unique<FakeFrontend>(record, has_pointer, quit_at_end);
    fake->virtual_clock = virtual_clock;
    fake->events.assign(events.begin(), events.end());
    frontend = fake.get();
    platform::StartMachine(options, std::move(fake));
  }
  ~FakeMachine() { platform::StopMachine(); }
  FakeMachine(const FakeMachine&) = delete;
  FakeMachine& operator=(const FakeMachine&) = delete;
};

}  // namespace test
