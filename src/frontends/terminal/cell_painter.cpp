#include "cell_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

namespace platform::terminal {
namespace {

// The colour adapter's order (blue first) against ANSI's (red first).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A moved block must save at least this many lines of drawing to pay for
// the scrolling sequences.
constexpr int kMinScrollGain = 2;

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

bool RowsEqual(const CellGrid& a, int row_a, const CellGrid& b, int row_b) {
  return std::equal(a.begin() + row_a * kGridColumns, a.begin() + (row_a + 1) * kGridColumns,
                    b.begin() + row_b * kGridColumns);
}

}  // namespace

CellPainter::CellPainter(PainterCaps caps) : caps_(std::move(caps)) {
  Forget();
}

void CellPainter::Place(int top, int left, int terminal_rows, int terminal_columns) {
  top_ = top;
  left_ = left;
  terminal_rows_ = terminal_rows;
  terminal_columns_ = terminal_columns;
  Forget();
}

void CellPainter::Forget() {
  cleared_ = true;
  known_.fill(false);
  state_known_ = false;
  cursor_row_ = cursor_column_ = -1;
  cursor_visible_ = -1;
}

void CellPainter::ResetStyle(std::string& out) {
  out += "\x1b[0m";
  if (!caps_.encoding.utf8()) out += kLineDrawingOff;
  state_ = TermState{};
  state_known_ = true;
  cursor_row_ = cursor_column_ = -1;
}

void CellPainter::ClearTerminal(std::string& out) {
  ResetStyle(out);
  out += "\x1b[H\x1b[2J";
  cursor_row_ = cursor_column_ = 0;
  known_.fill(false);
  cleared_ = false;
}

void CellPainter::Paint(const CellGrid& cells, std::string& out) {
  if (cleared_) {
    ClearTerminal(out);
  } else if (caps_.scroll_region) {
    Scroll(cells, out);
  }
  for (int i = 0; i < kGridColumns * kGridRows; ++i) {
    if (known_[i] && shown_[i] == cells[i]) continue;
    WriteCell(i, cells[i], out);
  }
}

// Looks for the shift that lets the longest band of new lines be made from
// old ones by scrolling, and scrolls it when that saves enough drawing.
bool CellPainter::Scroll(const CellGrid& cells, std::string& out) {
  if (!std::all_of(known_.begin(), known_.end(), [](bool known) { return known; })) return false;
  // Only rows the terminal shows can scroll (a grid taller than the
  // terminal leaves its first rows out).
  int first_shown = std::max(0, -top_);
  int last_shown = std::min(kGridRows, terminal_rows_ - top_) - 1;
  int best_gain = 0, best_shift = 0, best_first = 0, best_last = 0;
  for (int shift = -(kGridRows - 1); shift <= kGridRows - 1; ++shift) {
    if (shift == 0) continue;
    int run_first = -1, gain = 0;
    for (int row = first_shown; row <= last_shown + 1; ++row) {
      int old_row = row + shift;
      bool match = row <= last_shown && old_row >= first_shown && old_row <= last_shown &&
                   RowsEqual(cells, row, shown_, old_row);
      if (match) {
        if (run_first < 0) {
          run_first = row;
          gain = 0;
        }
        if (!RowsEqual(cells, row, shown_, row)) ++gain;
        continue;
      }
      if (run_first >= 0 && gain > best_gain) {
        best_gain = gain;
        best_shift = shift;
        best_first = run_first;
        best_last = row - 1;
      }
      run_first = -1;
    }
  }
  if (best_gain < kMinScrollGain) return false;
  // New rows first..last come from old rows first+shift..last+shift.
  if (best_shift > 0) {
    ScrollBand(best_first, best_last + best_shift, best_shift, out);
  } else {
    ScrollBand(best_first + best_shift, best_last, best_shift, out);
  }
  return true;
}

// Scrolls grid rows first..last (inclusive) so that row r then shows what
// row r + shift showed; the lines that come in are blank and unknown.
void CellPainter::ScrollBand(int first_row, int last_row, int shift, std::string& out) {
  ResetStyle(out);  // the lines that come in take the current background
  out += "\x1b[";
  AppendNumber(out, top_ + first_row + 1);
  out += ';';
  AppendNumber(out, top_ + last_row + 1);
  out += 'r';
  int lines = shift > 0 ? shift : -shift;
  // A line feed at the bottom margin scrolls up; a reverse index at the top
  // margin scrolls down.
  out += "\x1b[";
  AppendNumber(out, top_ + (shift > 0 ? last_row : first_row) + 1);
  out += ";1H";
  for (int k = 0; k < lines; ++k) out += shift > 0 ? "\n" : "\x1bM";
  out += "\x1b[1;";
  AppendNumber(out, terminal_rows_);
  out += 'r';
  cursor_row_ = cursor_column_ = -1;

  auto row_begin = [](int row) { return row * kGridColumns; };
  if (shift > 0) {
    for (int row = first_row; row <= last_row - lines; ++row) {
      std::copy_n(shown_.begin() + row_begin(row + lines), kGridColumns,
                  shown_.begin() + row_begin(row));
    }
    std::fill_n(known_.begin() + row_begin(last_row - lines + 1), lines * kGridColumns, false);
  } else {
    for (int row = last_row; row >= first_row + lines; --row) {
      std::copy_n(shown_.begin() + row_begin(row - lines), kGridColumns,
                  shown_.begin() + row_begin(row));
    }
    std::fill_n(known_.begin() + row_begin(first_row), lines * kGridColumns, false);
  }
}

void CellPainter::MoveTo(int row, int column, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) return;
  out += "\x1b[";
  if (row == cursor_row_) {
    AppendNumber(out, column + 1);
    out += 'G';
  } else {
    AppendNumber(out, row + 1);
    out += ';';
    AppendNumber(out, column + 1);
    out += 'H';
  }
  cursor_row_ = row;
  cursor_column_ = column;
}

void CellPainter::SetStyle(CellStyle style, std::string& out) {
  TermState want;
  int foreground = StyleForeground(style);
  want.foreground = foreground;
  want.background = StyleBackground(style);
  want.blink = (style & kStyleBlink) != 0;
  want.underline = (style & kStyleUnderline) != 0;
  if (caps_.colours < 16 && foreground >= 8) {
    want.bold = true;
    want.foreground = foreground & 7;
  }
  if (style & kStyleHidden) want = TermState{0, 0, false, false, false, state_.line_drawing};
  want.line_drawing = state_.line_drawing;

  std::string params;
  auto add = [&params](int code) {
    if (!params.empty()) params += ';';
    AppendNumber(params, code);
  };
  bool all = !state_known_;
  if (all || want.bold != state_.bold) add(want.bold ? 1 : 22);
  if (all || want.blink != state_.blink) add(want.blink ? 5 : 25);
  if (all || want.underline != state_.underline) add(want.underline ? 4 : 24);
  if (all || want.foreground != state_.foreground) {
    int colour = want.foreground;
    add(colour >= 8 ? 90 + kAnsiColour[colour - 8] : 30 + kAnsiColour[colour]);
  }
  if (all || want.background != state_.background) add(40 + kAnsiColour[want.background]);
  if (!params.empty()) out += "\x1b[" + params + "m";
  state_ = want;
  state_known_ = true;
}

void CellPainter::WriteCell(int index, const PaintCell& cell, std::string& out) {
  int row = top_ + index / kGridColumns;
  int column = left_ + index % kGridColumns;
  shown_[index] = cell;
  known_[index] = true;
  if (row < 0 || row >= terminal_rows_ || column >= terminal_columns_) return;
  MoveTo(row, column, out);
  SetStyle(cell.style, out);
  if (!caps_.encoding.utf8()) {
    GlyphEncoding::Cell shown = (cell.style & kStyleHidden) ? GlyphEncoding::Cell{' ', false}
                                                            : caps_.encoding.CellOf(cell.code);
    if (shown.line_drawing != state_.line_drawing) {
      out += shown.line_drawing ? kLineDrawingOn : kLineDrawingOff;
      state_.line_drawing = shown.line_drawing;
    }
    out += shown.byte;  // one byte, one column
    cursor_column_ = column + 1 < terminal_columns_ ? cursor_column_ + 1 : -1;
    return;
  }
  char32_t glyph = (cell.style & kStyleHidden) ? U' ' : CodePageGlyph(cell.code);
  // The table holds no control characters; this keeps it so whatever it holds.
  if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) glyph = U'?';
  AppendUtf8(out, glyph);
  bool narrow_for_sure = glyph < 0x80;
  if (narrow_for_sure && column + 1 < terminal_columns_) {
    ++cursor_column_;
  } else {
    cursor_column_ = -1;  // placed explicitly before the next cell
  }
}

void CellPainter::PlaceCursor(bool visible, int row, int column, std::string& out) {
  visible = visible && top_ + row >= 0 && top_ + row < terminal_rows_;
  if (visible) {
    MoveTo(top_ + row, left_ + column, out);
    if (cursor_visible_ != 1) out += caps_.show_cursor;
  } else if (cursor_visible_ != 0) {
    out += caps_.hide_cursor;
  }
  cursor_visible_ = visible ? 1 : 0;
}

}  // namespace platform::terminal
