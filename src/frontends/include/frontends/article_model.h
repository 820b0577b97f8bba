// An article as blocks that a narrow screen, a text edition or an e-book
// can flow: headings, paragraphs, line groups, list items, rules and
// pre-formatted blocks, made from the lines the viewer shows. Every place
// that shows an article other than as its 80-column lines (the text
// edition, the EPUB, the browser's reading view and its screen-reader
// mirror) takes its blocks from BuildArticleModel, so they never disagree.
//
// The rule, line by line (columns count code-page characters; a blank is a
// space or code 0, which the viewer shows as a space):
// - A blank line ends a block. A rule is a line of one character repeated
//   at least three times (- = * _ ~ and the box and block characters
//   ─ ═ ░ ▒ ▓ █ ▄ ▀), blanks between them allowed.
// - A run of lines between blank lines and rules is pre-formatted when a
//   line holds a box-drawing or block character, when a third of its lines
//   are drawings (mostly / \ | _ # + = < > ...), or when half of its lines
//   line up in columns: a gap of two or more blanks inside the line ends at
//   a column where a gap of another line of the run ends, or where another
//   line begins. A lone line lines up with the runs beside it. Rules
//   between two pre-formatted runs belong to them.
// - The wrap width is the narrowest of 72, 76, 78 and 80 that the article's
//   prose lines keep to (one line in 25 may stand out).
// - A line flows into the next only when the next line's first word would
//   not have fitted on it within the wrap width: a line that ends in a
//   hyphen after a letter is joined to the next without a blank (the
//   hyphen stays), any other with one blank.
// - A paragraph is a run of lines each flowing into the next. A line more
//   indented than the paragraph's second line (a first line may be
//   indented further) or a list marker ends it, as does a line that does
//   not flow into the next. Two or more lines in a row that flow nowhere
//   are a line group: their line ends are kept, and so is their
//   indentation beyond the group's least.
// - A list marker is -, *, +, •, ∙, ·, ■, ►, ♦, one to three digits with
//   . or ), or a letter with ), followed by a blank. A line that begins
//   with one is a list item when another line of its run begins with a
//   marker of its kind at the same indentation, or when the next line is
//   indented beneath its text (a hanging indent); otherwise (a dialogue
//   dash) it is ordinary text. An item goes on through its hanging indent
//   (those lines are the item's, however short), and through lines at its
//   own indentation or less that flow.
// - A heading is a run of one to three short lines (at most 60 characters)
//   that stands between two rules (nothing between them and the rules), or
//   whose lines are centred, or one short line of capitals standing alone
//   ("A MENÜK", the letters of a glossary). A line is centred when each
//   side of it keeps at least a quarter of the room it leaves on the
//   80-column screen; lines centred by eye on a narrower page are centred
//   too when they are indented differently and their middles lie within
//   two columns. A line group of centred lines is centred as well.
// - Nothing is dropped or reordered: the blocks' texts (a list item's
//   marker before its text), read in order, hold every character of the
//   article but the line ends and the blanks that begin and end its lines
//   (of which a line group or a pre-formatted block keeps the indentation
//   beyond its least indented line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ArticleBlockKind : uint8_t {
  kHeading,
  kParagraph,
  kLineGroup,
  kListItem,
  kRule,
  kPreformatted,
};

struct ArticleBlock {
  ArticleBlockKind kind = ArticleBlockKind::kParagraph;
  // Code-page bytes. '\n' stands where a line end is kept: between the
  // lines of a heading, a line group or a pre-formatted block; a paragraph
  // and a list item have none. A rule keeps its characters. A line's own
  // byte 10 (the glyph ◙) is text, not a line end: take a block's lines
  // by line_starts (BlockLines), not by splitting at '\n'.
  std::string text;
  // A list item's marker as it stands ("-", "1.", "a)"); empty otherwise.
  std::string marker;
  int32_t first_line = 0;  // 1-based number of its first article line
  int32_t line_count = 0;  // the article lines it holds, in a row
  // Where each of those lines begins in text (line_count offsets; the
  // first is 0). In a line group or a pre-formatted block a line begins
  // with the indentation it keeps.
  std::vector<uint32_t> line_starts;
  // A heading or a line group whose lines are centred (they then keep no
  // indentation in text).
  bool centred = false;
};

struct ArticleModel {
  int wrap_width = 80;  // the width the article's prose was wrapped at
  std::vector<ArticleBlock> blocks;
};

// The blocks of an article's lines (code-page bytes, one string a line, as
// the viewer holds them); line i of the vector is article line i + 1.
ArticleModel BuildArticleModel(const std::vector<std::string_view>& lines);

// The first block that holds `line` or comes after it (a blank line lies
// between blocks); blocks.size() when none does.
size_t BlockAtLine(const ArticleModel& model, int32_t line);

// The article line that the character at `offset` of a block's text came
// from (the block's last line past its end).
int32_t LineAtOffset(const ArticleBlock& block, size_t offset);

// The text of each line of a block, without what joins it to the next
// (the kept line end, or the blank of a paragraph).
std::vector<std::string_view> BlockLines(const ArticleBlock& block);

// Whether a list item's marker counts (1. 2) a)) rather than bullets.
bool IsOrderedMarker(std::string_view marker);

}  // namespace platform
