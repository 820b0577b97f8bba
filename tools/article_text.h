// Article files to and from UTF-8 text: the work of `pack` and `unpack`.
#pragma once

#include <cstddef>
#include <cstdint>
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

struct PackOptions {
  bool wrap = false;           // break lines longer than the viewer
  bool transliterate = false;  // characters the code page lacks to their nearest
};

// What packing found: every problem (the first kMaxListedProblems of them
// listed, all of them counted) and how many characters were transliterated.
struct PackReport {
  std::vector<PackProblem> problems;
  size_t problem_count = 0;
  size_t transliterated = 0;
};
constexpr size_t kMaxListedProblems = 1000;

// The whole article file: every line reversed and scrambled, ended by CR LF.
// False when there is any problem; nothing is produced then.
bool PackArticle(std::string_view utf8, const PackOptions& options, std::string& article,
                 PackReport& report);

// The reader keeps at most this many lines of an article.
constexpr size_t kMaxArticleLines = 32767;
// The bytes of a line the reader reads; the rest of a longer line it skips.
constexpr size_t kReaderLineBytes = 255;
// Of a longer line the tools keep this many stored bytes: far more than the
// 255 the reader reads, so nothing of a real file is hidden, and a file of
// one endless line still costs bounded memory.
constexpr size_t kMaxKeptLineBytes = 65536;

// One line of an article file as stored (reversed and scrambled).
struct StoredLine {
  size_t number = 0;        // 1-based
  std::string_view bytes;   // the first kMaxKeptLineBytes of them at most
  uint64_t length = 0;      // every stored byte of the line
  uint64_t first_zero = 0;  // 1-based place of its first byte 0; 0 = none
};

// Splits an article file into its lines as the reader does (CR or CR LF
// ends a line, Ctrl-Z ends the file), fed in pieces of any size, so a file
// of any size is read in bounded memory. take gets each line and returns
// false to stop; Feed then returns false, as it does once Ctrl-Z is seen.
class StoredLines {
 public:
  using Take = bool (*)(const StoredLine& line, void* context);
  StoredLines(Take take, void* context) : take_(take), context_(context) {}
  bool Feed(std::string_view bytes);
  // The end of the file: a last line without a line end still counts.
  void Finish();

 private:
  bool EndLine();

  Take take_;
  void* context_;
  std::string kept_;
  StoredLine line_;
  bool after_cr_ = false;
  bool stopped_ = false;
};

// The shown text of a stored line: reversed and descrambled, in the code page.
std::string ShownLine(std::string_view stored);

// The lines of an article file in memory as the viewer shows them, in the
// code page: each stored line's first 255 bytes (as far as the reader
// reads a line) reversed and descrambled, cut to the viewer's 80
// characters.
std::vector<std::string> ViewerLines(std::string_view article);

// The lines of an article file as UTF-8, each ended by LF. Reads as the
// reader does (CR or CR LF ends a line, Ctrl-Z ends the file) but keeps
// every character of a line, so nothing of a foreign file is hidden.
// long_lines receives the 1-based numbers of lines wider than the viewer.
std::string UnpackArticle(std::string_view article, std::vector<size_t>* long_lines = nullptr);

}  // namespace tool
