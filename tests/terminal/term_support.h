// Pieces the terminal tests share: reading what tmux shows (text and
// colours, from capture-pane -e) cell by cell, and checking what a program
// wrote to its terminal for bytes that are no part of a sequence of ours.
#pragma once

#include <string>
#include <vector>

namespace test {

struct TermCell {
  char32_t glyph = U' ';
  int foreground = 7, background = 0;  // text colours 0-15 / 0-7; -1 = the terminal's default
  bool blink = false, underline = false, reverse = false;
};
using TermScreen = std::vector<std::vector<TermCell>>;

// capture-pane -e output as rows of cells (rows as long as tmux gave them).
TermScreen ParseCapture(const std::string& capture);

// How the grid of a headless `screen`/`attrs` dump differs from the
// terminal's cells with the grid's top-left at (top, left), 0-based; "" when
// it does not. One cell may show the mouse pointer (its attribute inverted).
// A negative top leaves the grid's first rows out (an 80x24 terminal), and
// rows from terminal_rows on are left out too (an 80x23 one).
std::string CompareWithDump(const TermScreen& screen, int top, int left,
                            const std::string& screen_dump, const std::string& attrs_dump,
                            int terminal_rows = 1000);

// The bytes of terminal output that are neither text nor one of the
// sequences the frontend uses (CSI ..., ESC M, keypad modes), described.
std::string StrayControls(const std::string& bytes);

std::string ReadWholeFile(const std::string& path);

}  // namespace test
