// What the terminal frontend shows where the terminal is smaller than the
// 80x25 screen: with 24 rows the screen without its first row, whose text
// (the title bar: the caption or the article's title) goes into the
// terminal's window title; below that a notice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::terminal {

// The smallest terminal the screen is shown in: 80x24, one row short.
constexpr int kLeastRows = 24, kLeastColumns = 80;

// The notice for a terminal of columns x rows, word-wrapped to its width
// (UTF-8; at most rows lines).
std::vector<std::string> SmallTerminalNotice(int columns, int rows);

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
