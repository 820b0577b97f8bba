// Key-to-frame times of the window, on request: with ZARA10_FRAME_LOG=FILE
// in the environment, each frame that follows a key appends one line to
// FILE, the microseconds from the moment the frontend took the key from
// SDL's queue to the moment the window's update that shows it returned
// (on X11 SDL waits there for the server). Without it, nothing is timed.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform::window {

class FrameLog {
 public:
  FrameLog();
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  void KeyTaken();
  void FramePresented();

 private:
  std::FILE* file_ = nullptr;
  uint64_t key_ns_ = 0;  // the newest key not yet shown; 0 = none
};

}  // namespace platform::window
