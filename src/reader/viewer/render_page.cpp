#include "common/appearance.h"
#include "platform/document.h"
#include "screen/pointer_guard.h"
#include "screen/text_screen.h"
#include "viewer/article.h"
#include "viewer/viewer.h"

namespace {

constexpr int kFirstTextRow = 2;
constexpr int kLastTextRow = 24;

void WriteTextRow(int row, const CountedString<80>& text) {
  // The line is laid over 80 blanks; every cell, filling blanks included,
  // takes the colour of its own character.
  ScratchLine.Length = 80;
  for (int column = 0; column < 80; ++column) ScratchLine.Chars[column] = ' ';
  for (int column = 0; column < text.Length; ++column)
    ScratchLine.Chars[column] = text.Chars[column];
  for (int column = 1; column <= 80; ++column) {
    uint8_t ch = ScratchLine.Chars[column - 1];
    PutChar(row, column, ch);
    PutAttr(row, column, AttrTable[ch]);
  }
}

}  // namespace

void RenderPage(int16_t top_line) {
  // The same line as stepping from Head (never beyond the last line), found
  // from the nearest checkpoint.
  ArticleLine* line = ArticleLineAt(top_line);
  platform::DocumentShowLine(top_line);

  PointerHidden hidden;
  for (int row = kFirstTextRow; row <= kLastTextRow; ++row) {
    WriteTextRow(row, line->Text);
    line = line->Next != nullptr ? line->Next : BlankLine;
  }
}
