/*
 * Packs UTF-8 text into stored article lines and reads such lines back. PackArticle splits the
 * text, turns each line into code-page bytes while noting which character each byte came from,
 * wraps it if asked, and appends it reversed and scrambled. One problem anywhere empties the
 * result, yet the remaining lines are still checked. Reading goes through StoredLines, which hands
 * each line to a callback; Finish has to follow the last Feed, or an unterminated last line is
 * lost.
 */
#include "article_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/codepage.h"
#include "platform/shown_name.h"
#include "transliterate.h"
#include "viewer/scramble.h"

namespace tool {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The character at a 0-based character index of a UTF-8 line.
char32_t CharacterAt(std::string_view utf8, size_t index) {
  size_t pos = 0;
  char32_t ch = 0xFFFD;
  for (size_t i = 0; i <= index && pos < utf8.size(); ++i) ch = platform::NextUtf8(utf8, pos);
  return ch;
}

// The list stops growing at its cap but the count goes on, so success is judged by problem_count.
void AddProblem(PackReport& report, PackProblem problem) {
  if (report.problems.size() < kMaxListedProblems) report.problems.push_back(std::move(problem));
  ++report.problem_count;
}

// A character as code-page bytes that an article file can store: itself,
// its stand-in when transliterating, or nothing (a problem then).
bool StorableBytes(char32_t ch, bool transliterate, std::string& bytes, std::string& why) {
  bytes.clear();
  std::optional<uint8_t> code = platform::CodePageFromUnicode(ch);
  if (code && ScrambleCode(*code)) {
    bytes.push_back(static_cast<char>(*code));
    return true;
  }
  if (transliterate && ch != 0xFFFD) {
    if (std::optional<std::string> stand_in = Transliterate(ch)) {
      if (platform::Utf8ToCodePage(*stand_in, bytes)) return true;
    }
  }
  why = ch == 0xFFFD ? " is not valid UTF-8 or has no code"
        : code       ? " cannot be stored in an article file"
                     : " is not in the code page";
  return false;
}

// One line in code-page bytes, with the 0-based character of the text that
// each byte came from; the problems of its characters go to the report.
bool ToCodePage(std::string_view utf8, size_t line_number, bool transliterate, std::string& bytes,
                std::vector<size_t>& origins, PackReport& report) {
  bytes.clear();
  origins.clear();
  bool ok = true;
  std::string piece, why;
  for (size_t pos = 0, index = 0; pos < utf8.size(); ++index) {
    char32_t ch = platform::NextUtf8(utf8, pos);
    if (!StorableBytes(ch, transliterate, piece, why)) {
      AddProblem(report, {line_number, index + 1, platform::ShownCharacter(ch) + why});
      ok = false;
      continue;
    }
    std::optional<uint8_t> own = platform::CodePageFromUnicode(ch);
    if (!own || !ScrambleCode(*own)) ++report.transliterated;
    bytes += piece;
    origins.insert(origins.end(), piece.size(), index);
  }
  return ok;
}

// The scrambled code is dereferenced unchecked, so each byte passed in must have one.
void AppendStoredLine(std::string_view shown, std::string& article) {
  for (size_t i = shown.size(); i-- > 0;) {
    article.push_back(static_cast<char>(*ScrambleCode(static_cast<uint8_t>(shown[i]))));
  }
  article += "\r\n";
}

// Where the run of ordinary bytes from start ends: at a CR, a Ctrl-Z or the
// end. Two memchr passes, far quicker than a byte loop over a huge line.
size_t RunEnd(std::string_view bytes, size_t start) {
  const char* from = bytes.data() + start;
  size_t left = bytes.size() - start;
  const void* cr = std::memchr(from, kCr, left);
  if (cr) left = static_cast<size_t>(static_cast<const char*>(cr) - from);
  // Searches only up to the CR found above, so whichever of the two comes first ends the run.
  const void* ctrl_z = std::memchr(from, kCtrlZ, left);
  if (ctrl_z) left = static_cast<size_t>(static_cast<const char*>(ctrl_z) - from);
  return start + left;
}

}  // namespace

// The lines are views into text, which must outlive them. "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(kLf, start);
    if (end == std::string_view::npos) end = text.size();
    size_t next = end + 1;
    // A CR is dropped only when an LF follows it; one at the very end of the text stays in the
    // line.
    if (end > start && text[end - 1] == kCr && end < text.size()) --end;
    lines.push_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

std::vector<std::string> WrapLine(std::string_view line, size_t width) {
  std::vector<std::string> pieces;
  // A blank at index width still counts, as it leaves exactly width characters before it: at width
  // 5, "hello world" becomes "hello" and "world".
  while (line.size() > width) {
    // The last blank that leaves at most `width` characters before it.
    size_t cut = line.find_last_of(' ', width);
    size_t resume = cut + 1;
    // Blanks before the first word are indentation; breaking there would yield a blank piece. This
    // also keeps cut above 0 for the cut - 1 below.
    if (cut == std::string_view::npos || line.find_first_not_of(' ') > cut) {
      cut = resume = width;  // no blank after the first word: cut the word
    }
    size_t end = line.find_last_not_of(' ', cut - 1);
    pieces.emplace_back(line.substr(0, end == std::string_view::npos ? cut : end + 1));
    size_t rest = line.find_first_not_of(' ', resume);
    line = rest == std::string_view::npos ? std::string_view{} : line.substr(rest);
    // Only blanks were left, so no empty last piece is added. A line that was empty from the start
    // skips the loop and still gives one empty piece.
    if (line.empty()) return pieces;
  }
  pieces.emplace_back(line);
  return pieces;
}

bool PackArticle(std::string_view utf8, const PackOptions& options, std::string& article,
                 PackReport& report) {
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    utf8.remove_prefix(kByteOrderMark.size());
  }
  article.clear();
  report = PackReport{};
  std::string bytes;
  std::vector<size_t> origins;
  size_t line_number = 0;
  for (std::string_view line : SplitTextLines(utf8)) {
    ++line_number;
    if (!ToCodePage(line, line_number, options.transliterate, bytes, origins, report)) continue;
    if (bytes.size() > kArticleWidth && !options.wrap) {
      // The 81st byte need not be the 81st character: if the first character became two bytes,
      // that byte belongs to character 80, the column reported.
      size_t first_past = origins[kArticleWidth];
      AddProblem(report, {line_number, first_past + 1,
                          "line is longer than " + std::to_string(kArticleWidth) + " characters (" +
                              std::to_string(bytes.size()) + "; " +
                              platform::ShownCharacter(CharacterAt(line, first_past)) +
                              " is the first past the end); use --wrap to break it"});
      continue;
    }
    if (report.problem_count > 0) continue;  // nothing is written anyway
    for (const std::string& piece : WrapLine(bytes, kArticleWidth))
      AppendStoredLine(piece, article);
  }
  // Drops the good lines appended before the first problem turned up.
  if (report.problem_count > 0) article.clear();
  return report.problem_count == 0;
}

bool StoredLines::Feed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size() && !stopped_; ++i) {
    char c = bytes[i];
    // The flag is a member, so a CR LF split between two calls still ends one line. An LF without
    // a CR before it is an ordinary byte of the line.
    bool lf_of_crlf = after_cr_ && c == kLf;
    after_cr_ = false;
    if (lf_of_crlf) continue;
    if (c == kCtrlZ) {
      Finish();
      stopped_ = true;
    } else if (c == kCr) {
      after_cr_ = true;
      if (!EndLine()) stopped_ = true;
    } else {
      // The run up to the next line end goes at once: an endless line is
      // counted at memchr's speed, and only its start is kept.
      size_t stop = RunEnd(bytes, i);
      std::string_view run = bytes.substr(i, stop - i);
      if (line_.first_zero == 0) {
        size_t zero = run.find('\0');
        // Counted from the start of the line, not of the run: with 10 bytes already seen, a zero
        // at index 2 is byte 13.
        if (zero != std::string_view::npos) line_.first_zero = line_.length + zero + 1;
      }
      if (kept_.size() < kMaxKeptLineBytes) {
        kept_.append(run.substr(0, kMaxKeptLineBytes - kept_.size()));
      }
      line_.length += run.size();
      // The loop's own increment then lands on the byte that ended the run.
      i = stop - 1;
    }
  }
  return !stopped_;
}

// Repeated calls do nothing, and an empty rest after the last line end makes no line.
void StoredLines::Finish() {
  if (!stopped_ && line_.length > 0) EndLine();
  stopped_ = true;
}

bool StoredLines::EndLine() {
  ++line_.number;
  // A view of kept_, which is cleared right after the callback, so take_ must copy what it wants
  // to keep.
  line_.bytes = kept_;
  bool go_on = take_(line_, context_);
  kept_.clear();
  line_.length = 0;
  line_.first_zero = 0;
  return go_on;
}

std::string ShownLine(std::string_view stored) {
  const auto& block = ScrambleBlock();
  std::string shown;
  shown.reserve(stored.size());
  for (size_t i = stored.size(); i-- > 0;) {
    shown.push_back(static_cast<char>(block[static_cast<uint8_t>(stored[i])]));
  }
  return shown;
}

std::vector<std::string> ViewerLines(std::string_view article) {
  std::vector<std::string> lines;
  StoredLines stored(
      [](const StoredLine& line, void* context) {
        // Cut before reversing, so an overlong line loses its beginning: of 300 characters the
        // stored 255 are the 46th to the last, and the viewer shows 46 to 125.
        std::string shown = ShownLine(line.bytes.substr(0, kReaderLineBytes));
        shown.resize(std::min(shown.size(), kArticleWidth));
        static_cast<std::vector<std::string>*>(context)->push_back(std::move(shown));
        return true;
      },
      &lines);
  stored.Feed(article);
  stored.Finish();
  return lines;
}

std::string UnpackArticle(std::string_view article, std::vector<size_t>* long_lines) {
  struct Unpacked {
    std::string text;
    std::vector<size_t>* long_lines;
  } unpacked{{}, long_lines};
  StoredLines lines(
      [](const StoredLine& line, void* context) {
        auto& out = *static_cast<Unpacked*>(context);
        // Tests the full length, not the kept bytes; a line of exactly 80 is not listed.
        if (out.long_lines && line.length > kArticleWidth) out.long_lines->push_back(line.number);
        out.text += platform::CodePageToUtf8(ShownLine(line.bytes));
        out.text += kLf;
        return true;
      },
      &unpacked);
  lines.Feed(article);
  lines.Finish();
  return unpacked.text;
}

}  // namespace tool
