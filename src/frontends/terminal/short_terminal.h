// What the terminal frontend shows where the terminal is smaller than the
// 80x25 screen: with 24 rows the screen without its first row, whose text
// (the title bar: the caption or the article's title) goes into the
// terminal's window title; below that a notice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::terminal {

// The smallest terminal the screen is shown in: 80x23, two rows short (a
// tmux pane in an 80x24 terminal, below tmux's status line).
constexpr int kLeastRows = 23, kLeastColumns = 80;

// The notice for a terminal of columns x rows, word-wrapped to its width
// (UTF-8; at most rows lines). in_tmux: tmux's status line is named as
// what takes the missing row.
std::vector<std::string> SmallTerminalNotice(int columns, int rows, bool in_tmux = false);

// Where the 80x25 screen (cells: code, attribute) goes in a terminal of 23
// or 24 rows: the grid row shown on the terminal's first row, less one
// (-1: rows 2-25, -2: rows 3-25). With 24 rows every row but the title bar
// shows; with 23 the one of row 2 and row 25 that holds less of what is
// being worked on is left out: not the row of a shown cursor (the start-up
// questions), not the article viewer's status line (the arrows of row
// 25), else the one with fewer box lines; row 25 on a tie.
int ShortScreenTop(const uint8_t* cells, int rows, bool cursor_shown, int cursor_row);

// The window title for a text row of 80 cells (code, attribute): its glyphs
// in UTF-8 with runs of blanks made one; "zara10" for a blank row.
std::string TitleOfRow(const uint8_t* cells);

// The xterm window operations: set the title (and keep the one before on
// the terminal's title stack, to be put back), resize the text area.
std::string SetTitleSequence(const std::string& title);
constexpr const char* kPushTitle = "\x1b[22;0t";
constexpr const char* kPopTitle = "\x1b[23;0t";
std::string ResizeSequence(int columns, int rows);

}  // namespace platform::terminal
