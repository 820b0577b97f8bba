// The viewer's status line on row 25.
#pragma once

#include <cstdint>

constexpr int StatusRow = 25;

// What a click on the status line means: its labels are the viewer's mouse
// zones. One table (status_line.cpp) places the labels and answers clicks.
enum class StatusZone : uint8_t {
  None,
  ScrollUp,    // the six up arrows: one line up, again while held
  ScrollDown,  // the six down arrows
  StepUp,      // the two up arrows: one line up per click
  StepDown,    // the two down arrows
  Back,        // "Vissza"
  Picture,     // the picture label, when the article has a picture
};
StatusZone StatusZoneAt(int column, bool has_picture);

void DrawStatusLine(uint8_t has_picture);
void DrawPosition(int16_t top_line);
