// Wakes SDL's event wait when a quit is requested. SDL waits on the
// display's connection alone and sleeps on through signals, so a SIGTERM
// would otherwise wait for the next key. A thread of its own sleeps on the
// platform's quit descriptor and, when that turns readable, pushes one
// event of `event_type` into SDL's queue; until then it costs nothing.
#pragma once

#include <cstdint>
#include <thread>

namespace platform::window {

class QuitWake {
 public:
  explicit QuitWake(uint32_t event_type);
  ~QuitWake();  // stops the thread if no request came
  QuitWake(const QuitWake&) = delete;
  QuitWake& operator=(const QuitWake&) = delete;

 private:
  void Run(uint32_t event_type, int quit_fd) const;

  int stop_[2] = {-1, -1};  // written at destruction
  std::thread thread_;
};

}  // namespace platform::window
