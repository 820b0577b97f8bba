// Asks a terminal that reports no pixel size (VTE answers TIOCGWINSZ with
// 0x0) for it with the xterm window-operations reports, so that pictures
// keep their 4:3. A device-attributes request follows the questions: every
// terminal answers that one, and replies come in order, so its answer means
// that no other will come.
#pragma once

#include <string>
#include <string_view>

namespace platform::terminal {

// The questions: the cell size (answered ESC [ 6 ; height ; width t), the
// text area (ESC [ 4 ; height ; width t), then the primary device attributes.
constexpr std::string_view kPixelQuery = "\x1b[16t\x1b[14t\x1b[c";

struct PixelReplies {
  int cell_width = 0, cell_height = 0;  // pixels; 0 until answered
  int area_width = 0, area_height = 0;
  bool done = false;  // the device attributes arrived: nothing more will
};

// Takes the replies out of what the terminal sent; everything else (keys
// typed meanwhile) is appended to other, in order. An unfinished sequence at
// the end is left in pending for the next call.
void TakePixelReplies(std::string_view bytes, std::string& pending, PixelReplies& replies,
                      std::string& other);

// The cell size in pixels from the replies, for a terminal of these cells;
// false when neither size was answered.
bool CellPixelsFromReplies(const PixelReplies& replies, int columns, int rows, int& width,
                           int& height);

}  // namespace platform::terminal
