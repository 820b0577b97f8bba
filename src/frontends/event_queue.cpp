/*
 * Queues input in order, merging runs of mouse motion and limiting waiting keys; Push and Take
 * share keys_, so both must keep it exact.
 */
#include "frontends/event_queue.h"

namespace platform {

void EventQueue::Push(const InputEvent& event) {
  bool motion = false;
  if (event.kind == InputEvent::Kind::Mouse) {
    motion = event.buttons == buttons_;
    buttons_ = event.buttons;
    // Only the newest entry absorbs motion, so movement cannot pass an earlier key or button
    // change.
    if (motion && !events_.empty() && events_.back().motion) {
      events_.back().event.mouse_x = event.mouse_x;
      events_.back().event.mouse_y = event.mouse_y;
      return;
    }
  }
  if (event.kind == InputEvent::Kind::Key) {
    if (keys_ >= kKeyLimit) return;
    ++keys_;
  }
  events_.push_back({event, motion});
}

bool EventQueue::Take(InputEvent& event) {
  if (events_.empty()) return false;
  event = events_.front().event;
  events_.pop_front();
  if (event.kind == InputEvent::Kind::Key) --keys_;
  event.more = !events_.empty();
  return true;
}

}  // namespace platform
