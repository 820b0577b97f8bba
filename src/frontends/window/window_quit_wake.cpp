#include "window_quit_wake.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/frontend.h"
#include "sdl_x11.h"

namespace platform::window {

QuitWake::QuitWake(uint32_t event_type) {
  int quit_fd = QuitRequestFd();
  if (event_type == static_cast<uint32_t>(-1) || quit_fd < 0) return;
  if (pipe2(stop_, O_CLOEXEC) != 0) {
    stop_[0] = stop_[1] = -1;
    return;
  }
  // The platform's signal handlers run on the main thread, whose waits
  // they may cut short; this one keeps them out.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  thread_ = std::thread(&QuitWake::Run, this, event_type, quit_fd);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

QuitWake::~QuitWake() {
  // With the display gone the thread may be parked in Xlib's handler for
  // good: it is left to end with the process.
  if (thread_.joinable() && DisplayLost()) thread_.detach();
  if (thread_.joinable()) {
    char byte = 1;
    if (write(stop_[1], &byte, 1) < 0) {
      // The thread has ended by itself (a request came) or will see POLLHUP.
    }
    thread_.join();
  }
  for (int fd : stop_) {
    if (fd >= 0) close(fd);
  }
}

void QuitWake::Run(uint32_t event_type, int quit_fd) const {
  pollfd fds[2] = {{quit_fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
  }
  // A lost display asks to quit itself, from the main thread; there is
  // nothing to wake, and no connection to push through.
  if (!(fds[0].revents & POLLIN) || DisplayLost()) return;
  SDL_Event event{};
  event.type = event_type;
  SDL_PushEvent(&event);
}

}  // namespace platform::window
