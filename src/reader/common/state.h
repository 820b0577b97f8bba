// The shell's global state (all zero before start-up).
#pragma once

#include <cstdint>

// The state is kept as the bytes the settings file stores; these name their
// values.

// DisplayScheme: the colour or the monochrome scheme; undecided only during
// start-up. A settings file may hold any other byte, which counts as
// monochrome wherever the scheme is chosen.
constexpr uint8_t kColourDisplay = 0;
constexpr uint8_t kMonochromeDisplay = 1;
constexpr uint8_t kDisplayUndecided = 2;
inline uint8_t DisplayScheme = kColourDisplay;

// What a picture is shown with: 1 in the colour scheme, 0 in the monochrome
// one, as the byte arithmetic 1 - DisplayScheme gives it.
inline uint8_t InColour() {
  return static_cast<uint8_t>(1 - DisplayScheme);
}

// VgaPictures: pictures are shown only when it is kPicturesShown.
constexpr uint8_t kPicturesHidden = 0;
constexpr uint8_t kPicturesShown = 1;
constexpr uint8_t kPicturesUndecided = 2;
inline uint8_t VgaPictures = kPicturesHidden;

// ScreenSegment: the text screen is at B800h when it is kColourSegment, at
// B000h for any other value.
constexpr uint8_t kColourSegment = 1;
constexpr uint8_t kMonoSegment = 2;
inline uint8_t ScreenSegment = 0;
inline uint8_t CurrentGroup = 0;
inline bool QuitRequested = false;
