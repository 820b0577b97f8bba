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
// text area (ESC [ 4 ; height ; width t); then, as the frontend needs them,
// the colour of bright red (ESC ] 4 ; 9 ; rgb:... ST from a terminal that
// has the 16 colours whatever its terminfo entry says) and the window
// title (ESC ] l title ST, where the terminal allows it); then the primary
// device attributes.
constexpr std::string_view kPixelQuery = "\x1b[16t\x1b[14t";
constexpr std::string_view kBrightColourQuery = "\x1b]4;9;?\x1b\\";
constexpr std::string_view kTitleQuery = "\x1b[21t";
constexpr std::string_view kAttributesQuery = "\x1b[c";

struct PixelReplies {
  int cell_width = 0, cell_height = 0;  // pixels; 0 until answered
  int area_width = 0, area_height = 0;
  bool bright_colours = false;  // colour 9 was answered
  bool title_reported = false;
  std::string title;  // as reported, control characters taken out (UTF-8)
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
