/*
 * Turns script text into ScriptSteps, one line at a time. LoadScript reads the bytes and passes
 * them to ParseScript, which has SplitWords cut each line into words and a LineParser turn the
 * words into appended steps. The first error ends the parse and gets the script's name and line
 * number put before it. Words and their parts are views into the script text, so that text must
 * live until parsing ends; steps hold copies. Besides the step list, only the mouse buttons carry
 * over from line to line.
 */
#include "script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "frontends/pc_keys.h"
#include "key_names.h"
#include "platform/codepage.h"
#include "platform/shown_name.h"

namespace platform::headless {
namespace {

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;
// Mouse positions count 8 units to a text cell, so column 80 begins at 79 * 8 = 632.
constexpr int kUnitsPerCell = 8;

// Every parse step answers with nothing, or with what is wrong.
using Error = std::optional<std::string>;

// '\r' is a blank because ParseScript cuts only at '\n': a line ended by CR LF leaves its '\r'
// here.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Splits one line into words. A text in quotes may hold blanks and '#'; a
// doubled quote inside it stands for one quote. '#' elsewhere starts a
// comment.
Error SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] == '#') return std::nullopt;
    size_t start = pos;
    bool in_text = false;
    for (; pos < line.size(); ++pos) {
      char c = line[pos];
      if (in_text) {
        if (c != '\'') continue;
        if (pos + 1 < line.size() && line[pos + 1] == '\'') {
          ++pos;
        } else {
          in_text = false;
        }
      } else if (IsBlank(c) || c == '#') {
        // The '#' is not consumed; the next round of the outer loop meets it and ends the line, so
        // Enter#note gives the one word Enter.
        break;
      } else if (c == '\'') {
        // A text may open in the middle of a word, which keeps Down+'a b'+Enter in one piece for
        // SplitJoined.
        in_text = true;
      }
    }
    if (in_text) return "unterminated text " + Quoted(line.substr(start));
    words.push_back(line.substr(start, pos - start));
  }
}

// Splits "Down+Down+Enter" at the '+' signs outside quotes.
std::vector<std::string_view> SplitJoined(std::string_view word) {
  std::vector<std::string_view> parts;
  bool in_text = false;
  size_t start = 0;
  for (size_t pos = 0; pos < word.size(); ++pos) {
    if (word[pos] == '\'') in_text = !in_text;  // a doubled quote toggles twice
    if (word[pos] == '+' && !in_text) {
      parts.push_back(word.substr(start, pos - start));
      start = pos + 1;
    }
  }
  // Pushed even when empty: "Down+" gives "Down" and "", and ParseKeys then reports the missing
  // key.
  parts.push_back(word.substr(start));
  return parts;
}

// The content of 'text', with doubled quotes made single.
Error Unquote(std::string_view word, std::string& text) {
  if (word.size() < 2 || word.front() != '\'' || word.back() != '\'')
    return "bad text " + Quoted(word);
  text.clear();
  for (size_t pos = 1; pos + 1 < word.size(); ++pos) {
    if (word[pos] == '\'') {
      // A quote inside must be doubled, and its second half must not be the closing quote. So
      // 'it''s' gives it's, while 'a'b' is refused at its middle quote.
      if (word[pos + 1] != '\'' || pos + 2 >= word.size()) return "bad text " + Quoted(word);
      ++pos;
    }
    text.push_back(word[pos]);
  }
  return std::nullopt;
}

// Reads plain decimal digits, with no sign, and checks the range, both ends included. At most six
// digits are accepted, so the value stays below 1,000,000 and cannot overflow an int before the
// range check. On an error value may hold a partial number and must not be used.
Error ParseNumber(std::string_view digits, int min, int max, std::string_view what, int& value) {
  bool ok = !digits.empty() && digits.size() <= 6;
  value = 0;
  for (char d : digits) {
    if (d < '0' || d > '9') ok = false;
    if (ok) value = value * 10 + (d - '0');
  }
  if (!ok) return "bad number " + Quoted(digits) + " for " + std::string(what);
  if (value < min || value > max) {
    return std::string(what) + " " + std::string(digits) + " is out of range " +
           std::to_string(min) + "-" + std::to_string(max);
  }
  return std::nullopt;
}

InputEvent KeyEvent(uint8_t ascii, uint8_t scan) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.ascii = ascii;
  event.scan = scan;
  return event;
}

// key:N (the byte N) or key:N:S (N with scan code S; N = 0 is an extended key).
Error ParseRawKey(std::string_view part, std::vector<InputEvent>& events) {
  std::string_view rest = part.substr(4);
  size_t colon = rest.find(':');
  int ascii = 0, scan = 0;
  // Without a second colon, substr takes all of rest and scan stays 0. A third colon ends up in
  // the scan part, so key:1:2:3 fails with the bad number 2:3.
  if (Error e = ParseNumber(rest.substr(0, colon), 0, 255, "key byte", ascii)) return e;
  if (colon != std::string_view::npos) {
    if (Error e = ParseNumber(rest.substr(colon + 1), 0, 255, "scan code", scan)) return e;
  }
  events.push_back(KeyEvent(static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)));
  return std::nullopt;
}

Error ParseText(std::string_view part, std::vector<InputEvent>& events) {
  std::string utf8, bytes;
  if (Error e = Unquote(part, utf8)) return e;
  // Refused so that an Input step has at least one event: ''+'' would otherwise make an empty one,
  // and the frontend's WaitEvent takes the first event without checking.
  if (utf8.empty()) return "empty text ''";
  char32_t bad = 0;
  if (!Utf8ToCodePage(utf8, bytes, &bad)) {
    if (bad == 0xFFFD) return "text " + Quoted(part) + " is not valid UTF-8";
    if (bad < 0x20) return "control character in text " + Quoted(part);
    return "character " + ShownCharacter(bad) + " in " + Quoted(part) + " is not in the code page";
  }
  for (char byte : bytes) {
    uint8_t code = static_cast<uint8_t>(byte);
    events.push_back(KeyEvent(code, platform::TypedScan(code)));
  }
  return std::nullopt;
}

// Chooses the words that Parse gives to ParseCommand; quit is listed although it reads no
// argument. ParseKeys uses the same list to say that Down+click cannot be joined, instead of
// calling click unknown. A name added only here would reach ParseDump and be taken as a shot.
bool TakesArguments(std::string_view name) {
  for (std::string_view command :
       {"click", "rclick", "hold", "move", "screen", "attrs", "vga", "shot", "quit"}) {
    if (name == command) return true;
  }
  return false;
}

// One key token: a named key, a raw key or a text.
Error ParseKeys(std::string_view part, std::vector<InputEvent>& events) {
  if (part.empty()) return std::string("missing key beside '+'");
  if (part.front() == '\'') return ParseText(part, events);
  if (part.starts_with("key:")) return ParseRawKey(part, events);
  if (std::optional<KeyCode> key = NamedKey(part)) {
    events.push_back(KeyEvent(key->ascii, key->scan));
    return std::nullopt;
  }
  if (TakesArguments(part)) return Quoted(part) + " cannot be joined with '+'";
  return "unknown token " + Quoted(part);
}

// Walks the words of one line with next_ as the cursor. A command moves the cursor past its own
// arguments, so Parse does not mistake them for keys. Steps made before an error stay in the list,
// which is therefore complete only when ParseScript returns true.
class LineParser {
 public:
  LineParser(int line, std::vector<std::string_view> words, std::vector<ScriptStep>& steps,
             uint8_t& buttons)
      : line_(line), words_(std::move(words)), steps_(steps), buttons_(buttons) {}

  Error Parse() {
    while (next_ < words_.size()) {
      std::string_view word = words_[next_++];
      Error e = TakesArguments(word) ? ParseCommand(word) : ParseInput(word);
      if (e) return e;
    }
    return std::nullopt;
  }

 private:
  // The reference is good only until the next NewStep, which may move the whole vector.
  ScriptStep& NewStep(ScriptStep::Kind kind) {
    steps_.emplace_back();
    steps_.back().kind = kind;
    steps_.back().line = line_;
    return steps_.back();
  }

  // A word of joined keys is one settle point; a lone text is one per character.
  Error ParseInput(std::string_view word) {
    std::vector<std::string_view> parts = SplitJoined(word);
    std::vector<InputEvent> events;
    for (std::string_view part : parts) {
      if (Error e = ParseKeys(part, events)) return e;
    }
    if (parts.size() == 1) {
      for (const InputEvent& event : events) NewStep(ScriptStep::Kind::Input).events = {event};
      return std::nullopt;
    }
    // 'ab'+Enter becomes one step of three events, the first two with more set.
    for (size_t i = 0; i + 1 < events.size(); ++i) events[i].more = true;
    NewStep(ScriptStep::Kind::Input).events = std::move(events);
    return std::nullopt;
  }

  Error Argument(std::string_view command, std::string_view what, std::string_view& word) {
    if (next_ >= words_.size()) {
      return Quoted(command) + " needs " + std::string(what) + " on the same line";
    }
    word = words_[next_++];
    return std::nullopt;
  }

  Error Cell(std::string_view command, int& x, int& y) {
    std::string_view column_word, row_word;
    int column = 0, row = 0;
    // Both words are fetched before either is parsed, so a missing row is reported ahead of a bad
    // column. For "click 10 5" the result is x = 72 and y = 32.
    if (Error e = Argument(command, "a column and a row", column_word)) return e;
    if (Error e = Argument(command, "a column and a row", row_word)) return e;
    if (Error e = ParseNumber(column_word, 1, 80, "column", column)) return e;
    if (Error e = ParseNumber(row_word, 1, 25, "row", row)) return e;
    x = (column - 1) * kUnitsPerCell;
    y = (row - 1) * kUnitsPerCell;
    return std::nullopt;
  }

  // Each call makes a step of its own and remembers the buttons for a later move. The casts lose
  // nothing: Cell keeps x to 632 and y to 192, and a hold's count ends at 65535.
  void Mouse(int x, int y, uint8_t buttons, int min_reads) {
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.mouse_x = static_cast<uint16_t>(x);
    event.mouse_y = static_cast<uint16_t>(y);
    event.buttons = buttons;
    event.min_reads = static_cast<uint16_t>(min_reads);
    NewStep(ScriptStep::Kind::Input).events = {event};
    buttons_ = buttons;
  }

  Error ParseCommand(std::string_view command) {
    int x = 0, y = 0;
    if (command == "quit") {
      NewStep(ScriptStep::Kind::Quit);
      return std::nullopt;
    }
    if (command == "click" || command == "rclick" || command == "hold") {
      if (Error e = Cell(command, x, y)) return e;
      int reads = 1;
      if (command == "hold") {
        std::string_view count;
        if (Error e = Argument(command, "a column, a row and a count", count)) return e;
        if (Error e = ParseNumber(count, 1, 65535, "count", reads)) return e;
      }
      // "hold 10 5 20" gives a left press with min_reads 20; a click's press has 1.
      Mouse(x, y, command == "rclick" ? kRightButton : kLeftButton, reads);
      Mouse(x, y, 0, 1);  // released at the next settle point
      return std::nullopt;
    }
    if (command == "move") {
      if (Error e = Cell(command, x, y)) return e;
      Mouse(x, y, buttons_, 1);
      return std::nullopt;
    }
    return ParseDump(command);
  }

  Error ParseDump(std::string_view command) {
    std::string_view word;
    if (Error e = Argument(command, "a path", word)) return e;
    std::string path(word);
    // front() is valid because SplitWords never yields an empty word. Only a path that begins with
    // a quote is unquoted.
    if (word.front() == '\'') {
      if (Error e = Unquote(word, path)) return e;
    }
    if (path.empty()) return Quoted(command) + " needs a path";
    ScriptStep& step = NewStep(ScriptStep::Kind::Dump);
    step.dump = command == "screen"  ? DumpKind::Screen
                : command == "attrs" ? DumpKind::Attrs
                : command == "vga"   ? DumpKind::Vga
                                     : DumpKind::Shot;
    step.path = std::move(path);
    return std::nullopt;
  }

  int line_;
  std::vector<std::string_view> words_;
  size_t next_ = 0;
  std::vector<ScriptStep>& steps_;
  uint8_t& buttons_;
};

}  // namespace

bool ParseScript(std::string_view text, const std::string& name, std::vector<ScriptStep>& steps,
                 std::string& error) {
  steps.clear();
  uint8_t buttons = 0;
  int line_number = 0;
  // The <= lets an empty text count as one empty line. With no final '\n', end is text.size() and
  // start becomes one more, which ends the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++line_number;
    std::vector<std::string_view> words;
    Error e = SplitWords(line, words);
    if (!e) e = LineParser(line_number, std::move(words), steps, buttons).Parse();
    if (e) {
      error = name + ":" + std::to_string(line_number) + ": " + *e;
      return false;
    }
    start = end + 1;
  }
  return true;
}

namespace {

// Reads the whole of fd; false with errno set on failure.
bool ReadAll(int fd, std::string& text) {
  // A directory can be opened for reading, so it is refused here with an errno that LoadScript can
  // put into words. If fstat itself fails, read decides.
  struct stat info = {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  char buffer[65536];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  bool from_stdin = path == "-";
  std::string name = from_stdin ? "<stdin>" : ShownName(path);
  int fd = from_stdin ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  bool ok = fd >= 0 && ReadAll(fd, text);
  // Saved before close, which may change errno; it is used only when ok is false.
  int read_errno = errno;
  // Leaves out a failed open (-1) and standard input (0).
  if (fd > 0) close(fd);
  if (!ok) {
    error = "cannot read script " + name + ": " + std::strerror(read_errno);
    return false;
  }
  return ParseScript(text, name, steps, error);
}

}  // namespace platform::headless
