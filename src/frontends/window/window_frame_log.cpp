/*
 * Stamps each key on the monotonic clock and, while a log file is open, writes its age in whole
 * microseconds at the next frame presented.
 */
#include "window_frame_log.h"

#include <time.h>

#include <cstdlib>

namespace platform::window {
namespace {

uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

FrameLog::FrameLog() {
  const char* path = std::getenv("ZARA10_FRAME_LOG");
  if (path && *path) file_ = std::fopen(path, "ae");
}

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

void FrameLog::KeyTaken() {
  if (file_) key_ns_ = NowNs();
}

void FrameLog::FramePresented() {
  if (!file_ || key_ns_ == 0) return;
  std::fprintf(file_, "%llu\n", static_cast<unsigned long long>((NowNs() - key_ns_) / 1000));
  std::fflush(file_);
  // Cleared so that a later frame without a new key, such as a blink, logs nothing.
  key_ns_ = 0;
}

}  // namespace platform::window
