/*
 * Draws the viewer's bottom bar and maps a clicked column to its action. DrawStatusLine and
 * StatusZoneAt both walk kLabels through Shown, so a label and its mouse zone share the same
 * columns. DrawPosition fills the line number and percentage into gaps that DrawStatusLine leaves
 * blank, so it has to run again after a full redraw.
 */
#include "viewer/status_line.h"

#include <string_view>

#include "common/appearance.h"
#include "screen/pointer_guard.h"
#include "screen/text_screen.h"
#include "viewer/article.h"
#include "viewer/position.h"

namespace {

constexpr int kLineFieldColumn = 64;
constexpr int kLineFieldWidth = 4;
constexpr int kPercentFieldColumn = 74;
constexpr int kPercentFieldWidth = 3;

// A label of the status line: its text (code-page bytes) from its column on.
struct StatusLabel {
  // Counted from 1, like the screen columns; composing subtracts 1 to index ScratchLine.Chars.
  int Column;
  const char* Text;
  StatusZone Zone;
};

constexpr StatusLabel kLabels[] = {
    {4, "\x18\x18\x18\x18\x18\x18", StatusZone::ScrollUp},
    {16, "\x19\x19\x19\x19\x19\x19", StatusZone::ScrollDown},
    {28, "\x18\x18", StatusZone::StepUp},
    {34, "\x19\x19", StatusZone::StepDown},
    {40, "Vissza", StatusZone::Back},
    {50, "\xAEK\x82p\xAF", StatusZone::Picture},
    {59, "Sor:", StatusZone::None},
    {78, "%", StatusZone::None},
};

bool Shown(const StatusLabel& label, bool has_picture) {
  return label.Zone != StatusZone::Picture || has_picture;
}

// Inclusive: "Vissza" starts at 40 and has 6 bytes, so it ends at 40 + 6 - 1 = 45.
int LastColumn(const StatusLabel& label) {
  return label.Column + static_cast<int>(std::string_view(label.Text).size()) - 1;
}

// Reads exactly width bytes, so field needs no terminating zero.
void WriteField(int column, const char* field, int width) {
  for (int i = 0; i < width; ++i) PutAttr(StatusRow, column + i, AttrTable[BarAttr]);
  for (int i = 0; i < width; ++i) PutChar(StatusRow, column + i, static_cast<uint8_t>(field[i]));
}

}  // namespace

// Checks the column only, so the caller must already know that the click is on StatusRow.
// has_picture has to match the value last drawn, or columns 50 to 54 answer differently from what
// is on screen.
StatusZone StatusZoneAt(int column, bool has_picture) {
  for (const StatusLabel& label : kLabels) {
    if (Shown(label, has_picture) && column >= label.Column && column <= LastColumn(label)) {
      return label.Zone;
    }
  }
  return StatusZone::None;
}

void DrawStatusLine(uint8_t has_picture) {
  PointerHidden hidden;
  ScratchLine.Length = 0;
  // Eighty blanks first, so that labels can be stored at their own columns in any order and the
  // gaps stay blank.
  for (int column = 1; column <= 80; ++column) ScratchLine.Append(' ');
  for (const StatusLabel& label : kLabels) {
    if (!Shown(label, has_picture != 0)) continue;
    std::string_view text = label.Text;
    for (size_t i = 0; i < text.size(); ++i) {
      ScratchLine.Chars[label.Column - 1 + static_cast<int>(i)] = static_cast<uint8_t>(text[i]);
    }
  }
  for (int column = 1; column <= 80; ++column) PutAttr(StatusRow, column, AttrTable[BarAttr]);
  for (int column = 1; column <= 80; ++column) {
    PutChar(StatusRow, column, ScratchLine.Chars[column - 1]);
  }
}

void DrawPosition(int16_t top_line) {
  char line_field[kLineFieldWidth];
  char percent_field[kPercentFieldWidth];
  RightAligned(top_line, line_field, kLineFieldWidth);
  RightAligned(PositionPercent(top_line, ArticleList.LineCount), percent_field, kPercentFieldWidth);
  PointerHidden hidden;
  WriteField(kLineFieldColumn, line_field, kLineFieldWidth);
  WriteField(kPercentFieldColumn, percent_field, kPercentFieldWidth);
}
