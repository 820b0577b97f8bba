#include "frontends/article_model.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kScreenColumns = 80;
constexpr int kShortLine = 60;     // the most characters a heading's line has
constexpr int kColumnWindow = 12;  // lines either side that a column lines up with
constexpr int kWrapWidths[] = {72, 76, 78, 80};
constexpr int kStandOutLines = 25;  // one prose line in this many may pass the width

bool IsBlank(uint8_t c) {
  return c == ' ' || c == 0;
}

// Box drawing, shades and blocks of the code page.
bool IsBoxCharacter(uint8_t c) {
  return c >= 0xB0 && c <= 0xDF;
}

bool IsRuleCharacter(uint8_t c) {
  switch (c) {
    case '-':
    case '=':
    case '*':
    case '_':
    case '~':
    case 0xC4:  // ─
    case 0xCD:  // ═
    case 0xB0:  // ░
    case 0xB1:  // ▒
    case 0xB2:  // ▓
    case 0xDB:  // █
    case 0xDC:  // ▄
    case 0xDF:  // ▀
      return true;
    default:
      return false;
  }
}

bool IsBullet(uint8_t c) {
  switch (c) {
    case '-':
    case '*':
    case '+':
    case 0x04:  // ♦
    case 0x07:  // •
    case 0x10:  // ►
    case 0xF9:  // ∙
    case 0xFA:  // ·
    case 0xFE:  // ■
      return true;
    default:
      return false;
  }
}

// What lines drawn with characters are mostly made of.
bool IsDrawingSymbol(uint8_t c) {
  switch (c) {
    case '/':
    case '\\':
    case '|':
    case '_':
    case '#':
    case '~':
    case '^':
    case '<':
    case '>':
    case '+':
    case '=':
    case '-':
    case '*':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

bool IsAsciiLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The code page's capitals: A-Z, Ç Í Ä Á É Æ Ö Ü Ñ.
bool IsCapital(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  switch (c) {
    case 0x80:
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x92:
    case 0x99:
    case 0x9A:
    case 0xA5:
      return true;
    default:
      return false;
  }
}

// Its small letters: a-z, ü é â ä à å ç ê ë è ï î, æ, ő ö ò ű ù ÿ, ƒ,
// á í ó ú ñ, ß.
bool IsSmallLetter(uint8_t c) {
  if (c >= 'a' && c <= 'z') return true;
  return (c >= 0x81 && c <= 0x8C) || c == 0x91 || (c >= 0x93 && c <= 0x98) || c == 0x9F ||
         (c >= 0xA0 && c <= 0xA4) || c == 0xE1;
}

bool IsLetter(uint8_t c) {
  return IsCapital(c) || IsSmallLetter(c);
}

enum class MarkerKind : uint8_t { kNone, kBullet, kNumber, kLetter };

struct Line {
  std::string_view text;  // without its trailing blanks
  int indent = 0;         // leading blanks
  bool blank = true;
  bool rule = false;
  bool drawing = false;  // box characters, or mostly drawing symbols
  MarkerKind marker_kind = MarkerKind::kNone;
  uint8_t bullet = 0;         // the bullet, for telling lists apart
  int marker_size = 0;        // bytes of the marker
  int text_column = 0;        // where the text after a marker begins
  std::vector<int> gap_ends;  // columns at which an inner gap of 2+ blanks ends

  int End() const { return static_cast<int>(text.size()); }
  std::string_view Content() const { return text.substr(static_cast<size_t>(indent)); }
};

void FindRule(Line& line) {
  std::string_view content = line.Content();
  uint8_t first = static_cast<uint8_t>(content[0]);
  if (!IsRuleCharacter(first)) return;
  int count = 0;
  for (char c : content) {
    uint8_t u = static_cast<uint8_t>(c);
    if (IsBlank(u)) continue;
    if (u != first) return;
    ++count;
  }
  line.rule = count >= 3;
}

void FindMarker(Line& line) {
  std::string_view content = line.Content();
  size_t size = 0;
  uint8_t c0 = static_cast<uint8_t>(content[0]);
  if (IsBullet(c0)) {
    size = 1;
    line.marker_kind = MarkerKind::kBullet;
    line.bullet = c0;
  } else if (IsDigit(c0)) {
    while (size < content.size() && size < 4 && IsDigit(static_cast<uint8_t>(content[size]))) {
      ++size;
    }
    if (size > 3 || size >= content.size() || (content[size] != '.' && content[size] != ')')) {
      return;
    }
    ++size;
    line.marker_kind = MarkerKind::kNumber;
  } else if (IsAsciiLetter(c0) && content.size() > 1 && content[1] == ')') {
    size = 2;
    line.marker_kind = MarkerKind::kLetter;
  } else {
    return;
  }
  // A blank, then text.
  size_t text = size;
  while (text < content.size() && IsBlank(static_cast<uint8_t>(content[text]))) ++text;
  if (text == size || text >= content.size()) {
    line.marker_kind = MarkerKind::kNone;
    line.bullet = 0;
    return;
  }
  line.marker_size = static_cast<int>(size);
  line.text_column = line.indent + static_cast<int>(text);
}

void FindGapsAndDrawing(Line& line) {
  std::string_view text = line.text;
  // A marker's own gap is not a column.
  int from = line.marker_kind != MarkerKind::kNone ? line.text_column : line.indent;
  int run = 0;
  for (int i = from; i < line.End(); ++i) {
    if (IsBlank(static_cast<uint8_t>(text[static_cast<size_t>(i)]))) {
      ++run;
      continue;
    }
    if (run >= 2) line.gap_ends.push_back(i);
    run = 0;
  }
  int symbols = 0, shown = 0;
  for (char c : line.Content()) {
    uint8_t u = static_cast<uint8_t>(c);
    if (IsBlank(u)) continue;
    ++shown;
    if (IsBoxCharacter(u)) {
      line.drawing = true;
      return;
    }
    if (IsDrawingSymbol(u)) ++symbols;
  }
  line.drawing = symbols >= 3 && symbols * 2 >= shown;
}

Line Examine(std::string_view raw) {
  Line line;
  size_t end = raw.size();
  while (end > 0 && IsBlank(static_cast<uint8_t>(raw[end - 1]))) --end;
  line.text = raw.substr(0, end);
  if (end == 0) return line;
  line.blank = false;
  while (IsBlank(static_cast<uint8_t>(line.text[static_cast<size_t>(line.indent)]))) ++line.indent;
  FindRule(line);
  if (line.rule) return line;
  FindMarker(line);
  FindGapsAndDrawing(line);
  return line;
}

// A run of lines with neither a blank line nor a rule in it, or one rule.
struct Unit {
  int first = 0, last = 0;  // 0-based lines
  bool rule = false;
  bool preformatted = false;
};

class Builder {
 public:
  explicit Builder(const std::vector<std::string_view>& raw) {
    lines_.reserve(raw.size());
    for (std::string_view text : raw) lines_.push_back(Examine(text));
  }

  ArticleModel Build() {
    FindUnits();
    for (Unit& unit : units_) {
      if (!unit.rule) unit.preformatted = Preformatted(unit);
    }
    JoinPreformatted();
    model_.wrap_width = WrapWidth();
    for (size_t u = 0; u < units_.size(); ++u) Emit(u);
    return std::move(model_);
  }

 private:
  int Count() const { return static_cast<int>(lines_.size()); }

  void FindUnits() {
    for (int i = 0; i < Count();) {
      if (lines_[i].blank) {
        ++i;
      } else if (lines_[i].rule) {
        units_.push_back({i, i, true, false});
        ++i;
      } else {
        int last = i;
        while (last + 1 < Count() && !lines_[last + 1].blank && !lines_[last + 1].rule) ++last;
        units_.push_back({i, last, false, false});
        i = last + 1;
      }
    }
  }

  // Whether a column of line i ends a gap of another line near it, or is
  // where another (indented) line begins.
  bool LinesUp(int i) const {
    int from = std::max(0, i - kColumnWindow), to = std::min(Count() - 1, i + kColumnWindow);
    for (int column : lines_[i].gap_ends) {
      for (int j = from; j <= to; ++j) {
        const Line& other = lines_[j];
        if (j == i || other.blank || other.rule) continue;
        if (other.indent == column) return true;
        if (std::find(other.gap_ends.begin(), other.gap_ends.end(), column) !=
            other.gap_ends.end()) {
          return true;
        }
      }
    }
    // A wrapped cell: an indented line that begins in another's column.
    if (lines_[i].indent == 0) return false;
    for (int j = from; j <= to; ++j) {
      if (j == i) continue;
      const auto& gaps = lines_[j].gap_ends;
      if (std::find(gaps.begin(), gaps.end(), lines_[i].indent) != gaps.end()) return true;
    }
    return false;
  }

  bool Preformatted(const Unit& unit) const {
    int size = unit.last - unit.first + 1, drawings = 0, lined_up = 0;
    for (int i = unit.first; i <= unit.last; ++i) {
      const Line& line = lines_[i];
      if (line.drawing) {
        // One box character makes a drawing; symbols need company.
        for (char c : line.Content()) {
          if (IsBoxCharacter(static_cast<uint8_t>(c))) return true;
        }
        ++drawings;
      }
      if (LinesUp(i)) ++lined_up;
    }
    if (drawings * 3 >= size) return true;
    return lined_up * 2 >= size && (lined_up >= 2 || size == 1);
  }

  // A rule between two pre-formatted runs, with nothing between them and
  // it, is part of the table or drawing they make.
  void JoinPreformatted() {
    std::vector<Unit> joined;
    for (size_t u = 0; u < units_.size(); ++u) {
      Unit unit = units_[u];
      if (unit.preformatted) {
        while (u + 2 < units_.size() && units_[u + 1].rule && units_[u + 2].preformatted &&
               units_[u + 1].first == unit.last + 1 && units_[u + 2].first == unit.last + 2) {
          unit.last = units_[u + 2].last;
          u += 2;
        }
      }
      joined.push_back(unit);
    }
    units_ = std::move(joined);
  }

  int WrapWidth() const {
    std::vector<int> ends;
    for (const Unit& unit : units_) {
      if (unit.rule || unit.preformatted) continue;
      for (int i = unit.first; i <= unit.last; ++i) ends.push_back(lines_[i].End());
    }
    int allowed = static_cast<int>(ends.size()) / kStandOutLines;
    for (int width : kWrapWidths) {
      int over = 0;
      for (int end : ends) over += end > width;
      if (over <= allowed) return width;
    }
    return kScreenColumns;
  }

  // The next line's first word would not have fitted on this line.
  bool Flows(int i, int next) const {
    const Line& line = lines_[i];
    std::string_view content = lines_[next].Content();
    size_t word = 0;
    while (word < content.size() && !IsBlank(static_cast<uint8_t>(content[word]))) ++word;
    int needed = line.End() + static_cast<int>(word) + (JoinsWithoutBlank(i) ? 0 : 1);
    return needed > model_.wrap_width;
  }

  // A hyphen after a letter: a compound (or a word) broken at its hyphen.
  bool JoinsWithoutBlank(int i) const {
    std::string_view text = lines_[i].text;
    return text.size() >= 2 && text.back() == '-' &&
           IsLetter(static_cast<uint8_t>(text[text.size() - 2]));
  }

  // On the screen: each side of the line keeps a quarter of the room it
  // leaves at least.
  static bool Centred(const Line& line) {
    int room = kScreenColumns - (line.End() - line.indent);
    int left = line.indent, right = kScreenColumns - line.End();
    return room > 0 && std::min(left, right) * 4 >= room;
  }

  // Lines centred by eye on a narrower page than the screen still share
  // their middle: two or more indented lines of different indentation
  // whose middles lie within two columns.
  bool Centred(int first, int last) const {
    bool each = true, different = false;
    int low = kScreenColumns * 8, high = -1;
    for (int i = first; i <= last; ++i) {
      const Line& line = lines_[i];
      each = each && Centred(line);
      if (line.indent < 2) return false;
      different = different || line.indent != lines_[first].indent;
      int middle = line.indent + line.End();  // twice the middle
      low = std::min(low, middle);
      high = std::max(high, middle);
    }
    return each || (different && high - low <= 4);
  }

  static bool Capitals(const Line& line) {
    bool any = false;
    for (char c : line.Content()) {
      uint8_t u = static_cast<uint8_t>(c);
      if (IsSmallLetter(u)) return false;
      any = any || IsCapital(u);
    }
    return any;
  }

  bool Heading(size_t u) const {
    const Unit& unit = units_[u];
    int size = unit.last - unit.first + 1;
    if (size > 3) return false;
    for (int i = unit.first; i <= unit.last; ++i) {
      if (lines_[i].End() - lines_[i].indent > kShortLine) return false;
    }
    if (Centred(unit.first, unit.last)) return true;
    bool rule_above = u > 0 && units_[u - 1].rule && units_[u - 1].last == unit.first - 1;
    bool rule_below =
        u + 1 < units_.size() && units_[u + 1].rule && units_[u + 1].first == unit.last + 1;
    if (rule_above && rule_below) return true;
    return size == 1 && Capitals(lines_[unit.first]);
  }

  static bool SameKind(const Line& a, const Line& b) {
    return a.marker_kind == b.marker_kind && a.indent == b.indent && a.bullet == b.bullet;
  }

  bool HangsBeneath(int item, int next) const {
    const Line& line = lines_[next];
    return line.indent > lines_[item].indent && line.indent <= lines_[item].text_column &&
           line.marker_kind == MarkerKind::kNone;
  }

  bool ListItem(const Unit& unit, int i) const {
    const Line& line = lines_[i];
    if (line.marker_kind == MarkerKind::kNone) return false;
    for (int j = unit.first; j <= unit.last; ++j) {
      if (j != i && SameKind(lines_[j], line)) return true;
    }
    return i < unit.last && HangsBeneath(i, i + 1);
  }

  struct Segment {
    int first = 0, last = 0;
    bool item = false;
  };

  std::vector<Segment> Segments(const Unit& unit) const {
    std::vector<Segment> segments;
    for (int i = unit.first; i <= unit.last;) {
      Segment s{i, i, ListItem(unit, i)};
      while (s.last < unit.last) {
        int next = s.last + 1;
        if (ListItem(unit, next)) break;
        const Line& line = lines_[next];
        if (s.item) {
          bool goes_on = HangsBeneath(s.first, next) ||
                         (line.indent <= lines_[s.first].indent && Flows(s.last, next));
          if (!goes_on) break;
        } else {
          int body = s.last > s.first ? lines_[s.first + 1].indent : lines_[s.first].indent;
          if (line.indent > body) break;
          if (s.last > s.first && line.indent != body) break;
          if (!Flows(s.last, next)) break;
        }
        s.last = next;
      }
      segments.push_back(s);
      i = s.last + 1;
    }
    return segments;
  }

  ArticleBlock Start(ArticleBlockKind kind, int first, int last) {
    ArticleBlock block;
    block.kind = kind;
    block.first_line = first + 1;
    block.line_count = last - first + 1;
    block.line_starts.reserve(static_cast<size_t>(block.line_count));
    return block;
  }

  // Lines kept as they stand: their ends, and their indentation beyond the
  // least of them; centred lines keep no indentation, the block says it.
  void EmitKept(ArticleBlockKind kind, int first, int last) {
    ArticleBlock block = Start(kind, first, last);
    block.centred = kind != ArticleBlockKind::kPreformatted && Centred(first, last);
    int least = kScreenColumns * 4;
    for (int i = first; i <= last; ++i) least = std::min(least, lines_[i].indent);
    for (int i = first; i <= last; ++i) {
      if (i > first) block.text += '\n';
      block.line_starts.push_back(static_cast<uint32_t>(block.text.size()));
      const Line& line = lines_[i];
      block.text += block.centred ? line.Content() : line.text.substr(static_cast<size_t>(least));
    }
    model_.blocks.push_back(std::move(block));
  }

  // Lines joined into one: by a blank, or by nothing after a hyphen.
  void EmitFlowing(ArticleBlockKind kind, int first, int last) {
    ArticleBlock block = Start(kind, first, last);
    std::string_view content = lines_[first].Content();
    if (kind == ArticleBlockKind::kListItem) {
      const Line& line = lines_[first];
      block.marker = std::string(content.substr(0, static_cast<size_t>(line.marker_size)));
      content = line.text.substr(static_cast<size_t>(line.text_column));
    }
    block.line_starts.push_back(0);
    block.text += content;
    for (int i = first + 1; i <= last; ++i) {
      if (!JoinsWithoutBlank(i - 1)) block.text += ' ';
      block.line_starts.push_back(static_cast<uint32_t>(block.text.size()));
      block.text += lines_[i].Content();
    }
    model_.blocks.push_back(std::move(block));
  }

  void Emit(size_t u) {
    const Unit& unit = units_[u];
    if (unit.rule) {
      ArticleBlock block = Start(ArticleBlockKind::kRule, unit.first, unit.last);
      block.line_starts.push_back(0);
      block.text = std::string(lines_[unit.first].Content());
      model_.blocks.push_back(std::move(block));
    } else if (unit.preformatted) {
      EmitKept(ArticleBlockKind::kPreformatted, unit.first, unit.last);
    } else if (Heading(u)) {
      ArticleBlock block = Start(ArticleBlockKind::kHeading, unit.first, unit.last);
      block.centred = Centred(unit.first, unit.last);
      for (int i = unit.first; i <= unit.last; ++i) {
        if (i > unit.first) block.text += '\n';
        block.line_starts.push_back(static_cast<uint32_t>(block.text.size()));
        block.text += lines_[i].Content();
      }
      model_.blocks.push_back(std::move(block));
    } else {
      EmitSegments(Segments(unit));
    }
  }

  // A segment of one line that flows nowhere joins the ones of its kind
  // beside it in a line group.
  void EmitSegments(const std::vector<Segment>& segments) {
    for (size_t s = 0; s < segments.size();) {
      const Segment& segment = segments[s];
      if (segment.item) {
        EmitFlowing(ArticleBlockKind::kListItem, segment.first, segment.last);
        ++s;
        continue;
      }
      size_t end = s;
      while (end < segments.size() && !segments[end].item &&
             segments[end].first == segments[end].last) {
        ++end;
      }
      if (end - s >= 2) {
        EmitKept(ArticleBlockKind::kLineGroup, segment.first, segments[end - 1].last);
        s = end;
      } else {
        EmitFlowing(ArticleBlockKind::kParagraph, segment.first, segment.last);
        ++s;
      }
    }
  }

  std::vector<Line> lines_;
  std::vector<Unit> units_;
  ArticleModel model_;
};

}  // namespace

ArticleModel BuildArticleModel(const std::vector<std::string_view>& lines) {
  return Builder(lines).Build();
}

size_t BlockAtLine(const ArticleModel& model, int32_t line) {
  auto after = std::partition_point(
      model.blocks.begin(), model.blocks.end(),
      [line](const ArticleBlock& block) { return block.first_line + block.line_count <= line; });
  return static_cast<size_t>(after - model.blocks.begin());
}

int32_t LineAtOffset(const ArticleBlock& block, size_t offset) {
  auto after = std::upper_bound(block.line_starts.begin(), block.line_starts.end(), offset);
  int32_t index = static_cast<int32_t>(after - block.line_starts.begin()) - 1;
  return block.first_line + std::max(index, 0);
}

std::vector<std::string_view> BlockLines(const ArticleBlock& block) {
  bool flowing =
      block.kind == ArticleBlockKind::kParagraph || block.kind == ArticleBlockKind::kListItem;
  char joint = flowing ? ' ' : '\n';
  std::string_view text = block.text;
  std::vector<std::string_view> lines;
  for (size_t k = 0; k < block.line_starts.size(); ++k) {
    size_t start = std::min<size_t>(block.line_starts[k], text.size());
    size_t end = text.size();
    if (k + 1 < block.line_starts.size()) {
      end = std::max(start, std::min<size_t>(block.line_starts[k + 1], text.size()));
    }
    std::string_view line = text.substr(start, end - start);
    // A line's own characters never end in a blank; a hyphen joins with
    // nothing.
    if (k + 1 < block.line_starts.size() && !line.empty() && line.back() == joint) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
  }
  return lines;
}

bool IsOrderedMarker(std::string_view marker) {
  return !marker.empty() && !IsBullet(static_cast<uint8_t>(marker[0]));
}

}  // namespace platform
