/*
 * Builds the wrapped notice for a terminal that is too small, and for one slightly short picks the
 * grid rows to show and makes a window title from a text row. Text is measured in code points,
 * while the screen is read as 80-cell rows of two bytes a cell. Nothing is kept between calls, and
 * results are returned rather than written to the terminal.
 */
#include "short_terminal.h"

#include "platform/codepage.h"
#include "platform/shown_name.h"

namespace platform::terminal {
namespace {

// Code points, not bytes: the notice holds a multiplication sign.
size_t Width(const std::string& utf8) {
  size_t width = 0;
  for (char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Size(int columns, int rows) {
  return std::to_string(columns) + "\xC3\x97" + std::to_string(rows);
}

}  // namespace

std::vector<std::string> SmallTerminalNotice(int columns, int rows, bool in_tmux) {
  std::string text = "zara10 needs a terminal of at least " + Size(kLeastColumns, kLeastRows) +
                     "; this one is " + Size(columns, rows) + ".";
  if (in_tmux) text += " tmux's status line takes a row (tmux set status off gives it back).";
  text += " Press Esc to quit, or make the terminal larger (" + Size(80, 25) + " shows every row).";
  // At least 1: with a width of 0 the cutting loop below would take nothing off the word and never
  // end.
  size_t width = columns > 0 ? static_cast<size_t>(columns) : 1;
  std::vector<std::string> lines(1);
  for (std::string word : Words(text)) {
    // A word longer than the line is cut into pieces that fit.
    while (Width(word) > width) {
      if (!lines.back().empty()) lines.emplace_back();
      size_t cut = 0;
      for (size_t taken = 0; taken < width; ++taken) {
        // Steps over one whole character, lead byte and continuation bytes, so that a cut never
        // splits UTF-8.
        do ++cut;
        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80);
      }
      lines.back() = word.substr(0, cut);
      lines.emplace_back();
      word = word.substr(cut);
    }
    if (word.empty()) continue;
    std::string& line = lines.back();
    if (line.empty()) {
      line = word;
    } else if (Width(line) + 1 + Width(word) <= width) {
      // The 1 is the joining space: at width 10, "zara10" and "needs" make 12 and go on separate
      // lines.
      line += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  if (lines.back().empty()) lines.pop_back();
  // Lines past the last row are dropped from the end; a row count of 0 or less sets no limit.
  if (rows > 0 && lines.size() > static_cast<size_t>(rows)) lines.resize(static_cast<size_t>(rows));
  return lines;
}

namespace {

constexpr int kColumns = 80;

// Row 24, column 0 is byte (24 * 80 + 0) * 2 = 3840; the byte after it is the attribute.
uint8_t CodeAt(const uint8_t* cells, int row, int column) {
  return cells[(row * kColumns + column) * 2];
}

// The code page's single and double box lines and corners.
bool IsBoxLine(uint8_t code) {
  return code >= 0xB3 && code <= 0xDA;
}

int BoxLines(const uint8_t* cells, int row) {
  int count = 0;
  for (int column = 0; column < kColumns; ++column) count += IsBoxLine(CodeAt(cells, row, column));
  return count;
}

// The article viewer's status line: the arrows of its scroll zones
// (\x18 up, \x19 down) on row 25.
bool StatusLineAtBottom(const uint8_t* cells) {
  constexpr int kLeastArrows = 4;
  int arrows = 0;
  for (int column = 0; column < kColumns; ++column) {
    uint8_t code = CodeAt(cells, 24, column);
    arrows += code == 0x18 || code == 0x19;
  }
  return arrows >= kLeastArrows;
}

}  // namespace

int ShortScreenTop(const uint8_t* cells, int rows, bool cursor_shown, int cursor_row) {
  constexpr int kWithoutTitle = -1, kWithoutTitleAndRow2 = -2;
  if (rows >= 24) return kWithoutTitle;
  // Rows count from 0 here, so 1 is row 2 and 24 is row 25. The cursor is tested first and
  // outranks the status line.
  if (cursor_shown && cursor_row == 1) return kWithoutTitle;
  if (cursor_shown && cursor_row == 24) return kWithoutTitleAndRow2;
  if (StatusLineAtBottom(cells)) return kWithoutTitleAndRow2;
  return BoxLines(cells, 24) > BoxLines(cells, 1) ? kWithoutTitleAndRow2 : kWithoutTitle;
}

std::string TitleOfRow(const uint8_t* cells) {
  std::string title;
  bool blank = false;
  for (int column = 0; column < 80; ++column) {
    uint8_t code = cells[column * 2];
    char32_t glyph = code == 0 ? U' ' : CodePageGlyph(code);
    // The glyph table has no control characters; a title must not either.
    if (!PrintsAsItIs(glyph)) glyph = U' ';
    if (glyph == U' ') {
      // Blanks are only noted here and written before the next glyph, so leading and trailing ones
      // vanish: "  A  B " gives "A B".
      blank = !title.empty();
      continue;
    }
    if (blank) title += ' ';
    blank = false;
    AppendUtf8(title, glyph);
  }
  return title.empty() ? "zara10" : title;
}

// The title must hold no control characters, since a BEL inside it would end the sequence early.
std::string SetTitleSequence(const std::string& title) {
  return "\x1b]2;" + title + "\x07";
}

std::string ResizeSequence(int columns, int rows) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

}  // namespace platform::terminal
