// The bell: a short beep at the pitch of the PC's speaker beep, through SDL
// audio. The audio device is opened only while a beep sounds, so an idle
// reader keeps no audio thread busy; without any audio device the bell is
// silent.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>

namespace platform::window {

class Bell {
 public:
  Bell() = default;
  ~Bell();
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;

  void Ring();
  // Closes the device once the beep has played; cheap when none is open.
  void Tick();
  // Milliseconds until Tick should look again; -1 when no device is open.
  int MsUntilTick() const;

 private:
  bool audio_failed_ = false;  // no audio: stay silent, do not retry
  bool audio_initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  uint64_t close_after_ms_ = 0;
};

}  // namespace platform::window
