/*
 * Turns terminal output into something a test can compare. ParseCapture walks the capture once
 * with a pen that ApplySgr updates from each colour sequence, and stamps that pen on the glyphs
 * that follow. CompareWithDump sets the resulting cells against a 25x80 dump and returns the first
 * difference that neither trimmed blanks nor one mouse pointer explains. StrayControls works on
 * the raw bytes instead; both return an empty string when there is nothing to report.
 */
#include "terminal/term_support.h"

#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "support/harness.h"

namespace test {
namespace {

// Red and blue trade places, which swaps bits 0 and 2 of the index: SGR 31 (red, index 1) becomes
// 4, while 32 (green, index 2) stays 2.
constexpr int kCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI order to the adapter's

void ApplySgr(const std::vector<int>& codes, TermCell& pen) {
  for (size_t i = 0; i < codes.size(); ++i) {
    int code = codes[i];
    if (code == 0) {
      pen = TermCell{};
      // A fresh TermCell is colour 7 on 0, so a reset has to put the terminal's default, -1, back
      // by hand.
      pen.foreground = pen.background = -1;
    } else if (code == 5) {
      pen.blink = true;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code == 4) {
      pen.underline = true;
    } else if (code == 24) {
      pen.underline = false;
    } else if (code == 7) {
      pen.reverse = true;
    } else if (code == 27) {
      pen.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = kCga[code - 30];
    } else if (code >= 90 && code <= 97) {
      pen.foreground = 8 + kCga[code - 90];
    } else if (code >= 40 && code <= 47) {
      pen.background = kCga[code - 40];
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code == 49) {
      pen.background = -1;
    } else if ((code == 38 || code == 48) && i + 1 < codes.size()) {
      // Extended colours: only the 16 basic ones can be a text colour.
      int value = -2;
      // -2 is neither a dump colour nor the default, so a colour beyond the basic 16 cannot match
      // one. 38;5;12 gives (12 & 8) + kCga[4] = 9. Moving i over the operands keeps them from
      // being taken for codes, the 5 for blink.
      if (codes[i + 1] == 5 && i + 2 < codes.size()) {
        value = codes[i + 2] < 16 ? (codes[i + 2] & 8) + kCga[codes[i + 2] & 7] : -2;
        i += 2;
      } else if (codes[i + 1] == 2) {
        i += 4;
      }
      (code == 38 ? pen.foreground : pen.background) = value;
    }
  }
}

}  // namespace

TermScreen ParseCapture(const std::string& capture) {
  TermScreen screen(1);
  TermCell pen;
  pen.foreground = pen.background = -1;
  size_t pos = 0;
  while (pos < capture.size()) {
    char byte = capture[pos];
    if (byte == '\n') {
      screen.emplace_back();
      ++pos;
    } else if (byte == '\x1b' && pos + 1 < capture.size() && capture[pos + 1] == '[') {
      size_t end = pos + 2;
      while (end < capture.size() && capture[end] >= 0x20 && capture[end] <= 0x3F) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        // Starting with a single 0 makes a bare ESC[m a reset, and an empty field between
        // semicolons counts as 0 too.
        std::vector<int> codes(1, 0);
        for (size_t k = pos + 2; k < end; ++k) {
          if (capture[k] == ';') {
            codes.push_back(0);
          } else {
            codes.back() = codes.back() * 10 + (capture[k] - '0');
          }
        }
        ApplySgr(codes, pen);
      }
      pos = end + 1;
    } else {
      TermCell cell = pen;
      cell.glyph = platform::NextUtf8(capture, pos);
      screen.back().push_back(cell);
    }
  }
  // A closing newline has opened a row that holds nothing; an empty capture ends with no rows at
  // all.
  if (screen.back().empty()) screen.pop_back();
  return screen;
}

std::string CompareWithDump(const TermScreen& screen, int top, int left,
                            const std::string& screen_dump, const std::string& attrs_dump,
                            int terminal_rows) {
  std::vector<std::string> lines = ScreenLines(screen_dump);
  if (lines.size() != 25 || attrs_dump.empty()) return "no dump";
  int pointer_cells = 0;
  for (int row = 1; row <= 25; ++row) {
    // A row the terminal leaves out.
    if (top + row - 1 < 0 || top + row - 1 >= terminal_rows) continue;
    size_t at = 0;
    for (int column = 1; column <= 80; ++column) {
      char32_t glyph = platform::NextUtf8(lines[row - 1], at);
      int attribute = AttrAt(attrs_dump, row, column);
      TermCell cell;
      cell.foreground = cell.background = -1;
      size_t r = static_cast<size_t>(top + row - 1), c = static_cast<size_t>(left + column - 1);
      bool trimmed = r >= screen.size() || c >= screen[r].size();
      if (!trimmed) cell = screen[r][c];
      auto matches = [&](int a) {
        bool blank = glyph == U' ' || glyph == 0xA0;
        // tmux leaves off the blanks at the end of a row, colours and all.
        if (blank && trimmed) return true;
        bool glyph_ok =
            cell.glyph == glyph || (blank && (cell.glyph == U' ' || cell.glyph == 0xA0));
        // Attribute 0x1F asks for colour 15 on 1 without blink. The foreground of a blank cannot
        // be seen, so it counts only if the blink bit is set.
        bool foreground_ok = cell.foreground == (a & 0x0F) || (blank && !(a & 0x80));
        return glyph_ok && foreground_ok && cell.background == ((a >> 4) & 7) &&
               cell.blink == ((a & 0x80) != 0);
      };
      if (matches(attribute)) continue;
      // Under the pointer the bright and blink bits go and the rest is inverted: 0x1F becomes 0x17
      // ^ 0x77 = 0x60, colour 0 on 6. The first such cell is let through, a second one is
      // reported.
      if (pointer_cells == 0 && matches((attribute & 0x77) ^ 0x77)) {
        ++pointer_cells;
        continue;
      }
      std::string shown;
      platform::AppendUtf8(shown, cell.glyph);
      std::string wanted;
      platform::AppendUtf8(wanted, glyph);
      return "row " + std::to_string(row) + " column " + std::to_string(column) + ": shows '" +
             shown + "' " + std::to_string(cell.foreground) + "/" +
             std::to_string(cell.background) + (cell.blink ? " blink" : "") + ", dump has '" +
             wanted + "' attribute " + std::to_string(attribute);
    }
  }
  return "";
}

std::string StrayControls(const std::string& bytes) {
  std::string stray;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte == 0x1B) {
      if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
        i = end;
      } else if (i + 1 < bytes.size() &&
                 (bytes[i + 1] == '=' || bytes[i + 1] == '>' || bytes[i + 1] == 'M')) {
        i += 1;
      } else {
        stray += "ESC at " + std::to_string(i) + "; ";
      }
    } else if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      stray += std::to_string(byte) + " at " + std::to_string(i) + "; ";
    } else if (byte == 0xC2 && i + 1 < bytes.size() && static_cast<uint8_t>(bytes[i + 1]) < 0xA0) {
      // U+0080 to U+009F are C2 80 to C2 9F in UTF-8; from C2 A0, the no-break space, on it is
      // text.
      stray += "C1 at " + std::to_string(i) + "; ";
    }
  }
  return stray;
}

std::string ReadWholeFile(const std::string& path) {
  // A file that cannot be opened comes back as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace test
