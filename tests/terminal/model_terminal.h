// A small terminal for tests of what the terminal frontend writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace test {

// A small terminal that understands what the painter sends (cursor
// positioning, scrolling regions, line feed, reverse index, clear, colours)
// and records any other control byte as a fault.
class ModelTerminal {
 public:
  // A colour of -1 means none was set, as distinct from 0, which is black. A glyph of U'\0' marks
  // the right half of a wide character, so it differs from a blank.
  struct Cell {
    char32_t glyph = U' ';
    int foreground = -1, background = -1;
    bool blink = false, underline = false;
  };

  // wide: draws every glyph outside ASCII two columns wide, as a terminal
  // set up for East Asian text draws the ambiguous ones.
  ModelTerminal(int rows, int columns, bool wide = false)
      : rows_(rows), columns_(columns), cells_(rows * columns), bottom_(rows - 1), wide_(wide) {}

  // Cursor, pen, margins and faults carry over from one call to the next, but a half-read escape
  // sequence does not: pass each sequence whole.
  void Feed(const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
      auto byte = static_cast<uint8_t>(bytes[pos]);
      if (byte == 0x1B) {
        pos = Escape(bytes, pos);
      } else if (byte == '\n') {
        // A line feed scrolls only on the bottom margin. Below the region it moves down until the
        // last row and then stays; the column is kept either way.
        if (row_ == bottom_) {
          ScrollUp();
        } else if (row_ < rows_ - 1) {
          ++row_;
        }
        ++pos;
      } else if (byte < 0x20 || byte == 0x7F) {
        // Carriage return and tab land here too, as only ESC and line feed are handled above.
        faults_ += "control " + std::to_string(byte) + "; ";
        ++pos;
      } else {
        // NextUtf8 has to move pos past the character, since nothing else in this branch does.
        char32_t glyph = platform::NextUtf8(bytes, pos);
        if (glyph >= 0x80 && glyph < 0xA0) faults_ += "C1 control; ";
        Cell& cell = cells_[row_ * columns_ + column_];
        // The pen brings colours, blink and underline; its own glyph is a blank, so the real one
        // is set after the copy.
        cell = pen_;
        cell.glyph = glyph;
        int width = wide_ && glyph >= 0x80 ? 2 : 1;
        if (width == 2 && column_ < columns_ - 1) {
          cells_[row_ * columns_ + column_ + 1] = pen_;
          cells_[row_ * columns_ + column_ + 1].glyph = U'\0';  // its right half
        }
        // The cursor sticks at the last column, where further glyphs overwrite each other. With 80
        // columns, a wide glyph at column 78 gives min(80, 79) = 79.
        column_ = std::min(column_ + width, columns_ - 1);  // no automatic margins
      }
    }
  }

  const Cell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  const std::string& faults() const { return faults_; }

 private:
  // Takes the position of an ESC and returns the position where Feed goes on.
  size_t Escape(const std::string& bytes, size_t pos) {
    if (pos + 1 < bytes.size() && bytes[pos + 1] == 'M') {  // reverse index
      // Mirror of the line feed: it scrolls only on the top margin and otherwise moves up as far
      // as row 0.
      if (row_ == top_) {
        ScrollDown();
      } else if (row_ > 0) {
        --row_;
      }
      return pos + 2;
    }
    if (pos + 1 >= bytes.size() || bytes[pos + 1] != '[') {
      faults_ += "escape; ";
      // Only the ESC is skipped, so the byte after it is fed as ordinary text.
      return pos + 1;
    }
    size_t end = pos + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    std::string params = bytes.substr(pos + 2, end - pos - 2);
    // If the bytes run out before a final one, end equals size() and this reads '\0', which the
    // switch records as a fault.
    char final = bytes[end];
    std::vector<int> n;
    // Private sequences (with '?') leave n empty. An empty parameter string still yields one 0, so
    // a bare "m" resets the pen.
    if (params.empty() || params[0] != '?') {
      size_t at = 0;
      do {
        n.push_back(std::atoi(params.c_str() + at));
        at = params.find(';', at);
        if (at != std::string::npos) ++at;
      } while (at != std::string::npos);
    }
    // Missing and zero parameters both take the fallback. "25;9H" gives row_ 24 and column_ 8;
    // ";5H" gives row_ 0 and column_ 4.
    auto arg = [&n](size_t i, int fallback) { return i < n.size() && n[i] > 0 ? n[i] : fallback; };
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1;
        column_ = arg(1, 1) - 1;
        break;
      case 'G':
        column_ = arg(0, 1) - 1;
        break;
      case 'J':
        // Clears the whole screen whatever the parameter, in default colours and not the pen's;
        // the cursor stays.
        for (Cell& cell : cells_) cell = Cell{};
        break;
      case 'r':
        top_ = arg(0, 1) - 1;
        bottom_ = arg(1, rows_) - 1;
        // Setting the margins also homes the cursor, so a painter must place it again afterwards.
        row_ = column_ = 0;
        break;
      case 'm':
        Sgr(n);
        break;
      case 'h':
      case 'l':
        break;
      default:
        faults_ += std::string("CSI ") + final + "; ";
    }
    return end + 1;
  }

  void Sgr(const std::vector<int>& codes) {
    // Red is ANSI 1 and adapter 4: code 31 gives 4, and its bright form 91 gives 8 + 4 = 12.
    static const int kCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI order to adapter order
    for (int code : codes) {
      if (code == 0)
        pen_ = Cell{};
      else if (code == 5)
        pen_.blink = true;
      else if (code == 25)
        pen_.blink = false;
      else if (code == 4)
        pen_.underline = true;
      else if (code == 24)
        pen_.underline = false;
      else if (code >= 30 && code <= 37)
        pen_.foreground = kCga[code - 30];
      else if (code >= 90 && code <= 97)
        pen_.foreground = 8 + kCga[code - 90];
      else if (code >= 40 && code <= 47)
        pen_.background = kCga[code - 40];
    }
  }

  void ScrollUp() {
    // Goes from the top down so that each row is read before it is overwritten; ScrollDown goes
    // the other way for the same reason.
    for (int r = top_; r < bottom_; ++r) {
      std::copy_n(cells_.begin() + (r + 1) * columns_, columns_, cells_.begin() + r * columns_);
    }
    std::fill_n(cells_.begin() + bottom_ * columns_, columns_, Cell{});
  }
  void ScrollDown() {
    for (int r = bottom_; r > top_; --r) {
      std::copy_n(cells_.begin() + (r - 1) * columns_, columns_, cells_.begin() + r * columns_);
    }
    std::fill_n(cells_.begin() + top_ * columns_, columns_, Cell{});
  }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0, top_ = 0, bottom_;
  Cell pen_;
  // Grows over the terminal's whole life; empty means that no fault was met.
  std::string faults_;
  bool wide_;
};

}  // namespace test
