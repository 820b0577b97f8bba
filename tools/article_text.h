// Article files to and from UTF-8 text: the work of `pack` and `unpack`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

constexpr size_t kArticleWidth = 80;  // what one row of the viewer shows

// Why a text cannot become an article file, and where (1-based; the column
// counts characters, not bytes).
struct PackProblem {
  size_t line = 0;
  size_t column = 0;
  std::string message;
};

// Splits UTF-8 text at LF or CR LF; a last line without a line end still
// counts, and text that ends with a line end has no empty line after it.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// Breaks a line of code-page bytes into pieces of at most `width` at the
// last blank that fits (the blanks at a break are dropped); a word longer
// than the width is cut.
std::vector<std::string> WrapLine(std::string_view line, size_t width);

// The whole article file: every line reversed and scrambled, ended by CR LF.
// False with the first problem found; nothing is produced then.
bool PackArticle(std::string_view utf8, bool wrap, std::string& article, PackProblem& problem);

// The lines of an article file as UTF-8, each ended by LF. Reads as the
// reader does (CR or CR LF ends a line, Ctrl-Z ends the file) but keeps
// every character of a line, so nothing of a foreign file is hidden.
// long_lines receives the 1-based numbers of lines wider than the viewer.
std::string UnpackArticle(std::string_view article, std::vector<size_t>* long_lines = nullptr);

}  // namespace tool
