#include "sdl_bell.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <vector>

#include "platform/frontend.h"

namespace platform::window {
namespace {

constexpr int kSampleRateHz = 22050;
constexpr int16_t kAmplitude = 6000;  // well below full scale: a bell, not an alarm
// Time the device is kept open after the samples were queued.
constexpr int kCloseMarginMs = 100;

// ALSA, when SDL falls back to it on a machine without a sound server or
// card, reports every device it fails to open on standard error. A bell
// that cannot sound is silent, and says nothing either.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) {
    set(QuietAlsaError);
  }
}

// One beep: a square wave, signed 16-bit mono.
void FillBeep(int16_t* samples, int count, int rate_hz, int frequency_hz) {
  for (int i = 0; i < count; ++i) {
    // The phase in half-periods: even = high, odd = low.
    int64_t half_periods = int64_t{i} * frequency_hz * 2 / rate_hz;
    samples[i] = (half_periods % 2 == 0) ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
}

}  // namespace

Bell::~Bell() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (audio_initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Bell::Ring() {
  if (audio_failed_) return;
  if (!audio_initialised_) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_failed_ = true;
      return;
    }
    audio_initialised_ = true;
  }
  if (!device_) {
    SDL_AudioSpec want{};
    want.freq = kSampleRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
      audio_failed_ = true;
      return;
    }
  }
  // A bell that rings while one still sounds replaces it, as a speaker does.
  SDL_ClearQueuedAudio(device_);
  std::vector<int16_t> samples(kSampleRateHz * kBellDurationMs / 1000);
  FillBeep(samples.data(), static_cast<int>(samples.size()), kSampleRateHz, kBellFrequencyHz);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  close_after_ms_ = SDL_GetTicks64() + kBellDurationMs + kCloseMarginMs;
}

void Bell::Tick() {
  if (!device_ || SDL_GetTicks64() < close_after_ms_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

int Bell::MsUntilTick() const {
  if (!device_) return -1;
  uint64_t now_ms = SDL_GetTicks64();
  // Audio still queued after the margin: look again a little later.
  return now_ms < close_after_ms_ ? static_cast<int>(close_after_ms_ - now_ms) : kCloseMarginMs;
}

}  // namespace platform::window
