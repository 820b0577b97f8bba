// Keeps a terminal showing an 80x25 grid of cells with as few bytes as it
// can: it remembers what the terminal shows, writes only the cells that
// differ, and moves whole blocks of lines with the terminal's scrolling
// region when the new screen is the old one shifted (an article scrolled).
//
// Every cell goes out as its glyph from the code-page table, never as the
// byte itself, so nothing an article holds can reach the terminal as a
// control character. After a glyph outside ASCII the next cell is placed
// explicitly, so a terminal that draws an ambiguous-width glyph two columns
// wide cannot push the rest of the row out of the grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cell_style.h"
#include "glyph_encoding.h"

namespace platform::terminal {

constexpr int kGridColumns = 80;
constexpr int kGridRows = 25;

struct PaintCell {
  uint8_t code = ' ';
  CellStyle style = 0x07;
  bool operator==(const PaintCell&) const = default;
};
using CellGrid = std::array<PaintCell, kGridColumns * kGridRows>;

struct PainterCaps {
  int colours = 256;          // below 16 a bright foreground is drawn bold
  bool scroll_region = true;  // the terminal can scroll a band of lines
  std::string show_cursor = "\x1b[?25h";
  std::string hide_cursor = "\x1b[?25l";
  GlyphEncoding encoding;  // UTF-8, or the locale's 8-bit set
};

class CellPainter {
 public:
  explicit CellPainter(PainterCaps caps = {});

  // Where the grid sits in a terminal of this size (all 0-based). A
  // negative top leaves the grid's first rows out, for a terminal that has
  // fewer rows than the grid. The next Paint clears the terminal and draws
  // every cell.
  void Place(int top, int left, int terminal_rows, int terminal_columns);
  // The terminal lost what it showed (a picture, a notice): clear and draw
  // everything next time.
  void Forget();
  // Appends to out what turns the terminal's screen into cells.
  void Paint(const CellGrid& cells, std::string& out);
  // The text cursor, after Paint: row and column 0-based in the grid.
  void PlaceCursor(bool visible, int row, int column, std::string& out);
  // Plain colours and an unknown cursor: for output the painter does not own.
  void ResetStyle(std::string& out);

  int top() const { return top_; }
  int left() const { return left_; }

 private:
  struct TermState {
    int foreground = -1, background = -1;  // -1: the terminal's default
    bool blink = false, underline = false, bold = false;
    bool line_drawing = false;  // G0 is the DEC line-drawing set
  };

  void ClearTerminal(std::string& out);
  bool Scroll(const CellGrid& cells, std::string& out);
  void ScrollBand(int first_row, int last_row, int shift, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  void SetStyle(CellStyle style, std::string& out);
  void WriteCell(int index, const PaintCell& cell, std::string& out);

  PainterCaps caps_;
  int top_ = 0, left_ = 0, terminal_rows_ = kGridRows, terminal_columns_ = kGridColumns;
  CellGrid shown_{};
  std::array<bool, kGridColumns * kGridRows> known_{};  // shown_ holds what is there
  bool cleared_ = false;  // the terminal is blank and must be drawn in full
  TermState state_;
  bool state_known_ = false;
  int cursor_row_ = -1, cursor_column_ = -1;  // terminal position; -1 = unknown
  int cursor_visible_ = -1;                   // -1 = unknown
};

}  // namespace platform::terminal
