// The events a frontend has read and the program has not yet taken. Shared
// by every frontend that reads faster than the program takes: bounded like
// a keyboard buffer, but what only moves the pointer is the one thing it
// ever merges or drops, so that a button press, a release and a quit
// request always arrive, in order.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/frontend.h"

namespace platform {

class EventQueue {
 public:
  // More keys than a PC's keyboard buffer holds (15), so that a burst typed
  // during a fade is the BIOS's to drop, as on a PC.
  static constexpr size_t kKeyLimit = 64;

  // Pointer motion (the buttons as they were) replaces a motion still
  // waiting at the end of the queue: only the latest position counts. A
  // pointer event that presses or releases a button is never merged, so it
  // keeps its own position. A key beyond the limit is dropped; everything
  // else is kept.
  void Push(const InputEvent& event);
  // The oldest event, with more set when another is waiting.
  bool Take(InputEvent& event);
  bool Empty() const { return events_.empty(); }
  size_t Size() const { return events_.size(); }
  void Clear() { *this = EventQueue(); }

 private:
  struct Waiting {
    InputEvent event;
    bool motion = false;
  };
  std::deque<Waiting> events_;
  size_t keys_ = 0;
  uint8_t buttons_ = 0;  // as the last pointer event pushed left them
};

}  // namespace platform
