#include "editor/editor_screen.h"

#include "common/appearance.h"
#include "screen/box.h"
#include "screen/text_screen.h"

// The captions are in the reader's code page; a literal is split where a
// hex escape would otherwise swallow the letter after it, so "Fejl\x82" "c"
// is one caption, not two.
// clang-format off
const std::string_view ClassCaptions[ClassItems + 1] = {
    "",
    "Egy karakter",
    "Kisbet\x96k",
    "Nagybet\x96k",
    "Ir\xa0sjelek",
    "Sz\xa0mok",
    "G\x94r\x94g bet\x96k",
    "Keretek",
    "Fejl\x82" "c",
    "H\xa0tt\x82rminta",
    "Men\x81",
    "Egy\x82" "b",
    "Vissza",
};
// clang-format on

const std::string_view PartCaptions[PartItems + 1] = {
    "",
    "H\xa0tt\x82rsz\xa1n",
    "El\x93t\x82rsz\xa1n",
    "Villog\xa0s",
};

namespace {

// The box: rows 4-23, columns 13-68.
constexpr BoxEdges kBox = {4, 13, 23, 68};

void DrawColourGrid() {
  for (int row = 1; row <= ColourGridRows; ++row) {
    for (int block = 0; block < ColourGridColumns; ++block) {
      // Same numbering as ChosenColour: the second block's third row gives 1 * 8 + 3 - 1 = 10.
      uint8_t colour = static_cast<uint8_t>(block * 8 + row - 1);
      int left = ColourGridLeft + block * SwatchWidth;
      for (int column = left; column < left + SwatchWidth; ++column) {
        PutCell(ColourGridTop + row - 1, column, 219, colour);
      }
    }
  }
}

// Composed in the shared work line, then copied, each letter in its own
// colour.
void DrawCaption(int row, std::string_view caption) {
  ScratchLine.Assign(caption);
  uint8_t column = CaptionColumn(ScratchLine.Length);
  for (int i = 0; i < ScratchLine.Length; ++i) {
    uint8_t ch = ScratchLine.Chars[i];
    PutCell(row, column + i, ch, AttrTable[ch]);
  }
}

}  // namespace

// When centred, a length of 5 leaves 11 spare cells and starts at 50 + 5 = 55, the odd cell going
// to the right. Captions of 16 or more start at the left edge, which keeps the difference from
// going negative.
uint8_t CaptionColumn(uint8_t length) {
  if (MenuAlign != kMenuCentred || length >= CaptionWidth) return CaptionLeft;
  return static_cast<uint8_t>(CaptionLeft + (CaptionWidth - length) / 2);
}

void DrawCharacterGrid() {
  for (int code = 0; code < 256; ++code) {
    // Code 65 lands on row 5 + 2, column 15 + 1, the cell PickedCode reports for PickerRow 3,
    // PickerColumn 2.
    int row = CharGridTop + code / CharGridColumns;
    int column = CharGridLeft + code % CharGridColumns;
    PutCell(row, column, static_cast<uint8_t>(code), AttrTable[code]);
  }
}

void DrawEditorScreen() {
  DrawBoxFrame(kBox);
  // Has to precede the grids and captions, which it would otherwise wipe out.
  FillBoxInterior(kBox, ' ', 0);
  DrawCharacterGrid();
  DrawColourGrid();
  for (int part = 1; part <= PartItems; ++part)
    DrawCaption(part + PartRowOffset, PartCaptions[part]);
  for (int item = 1; item <= ClassItems; ++item) {
    DrawCaption(item + ClassRowOffset, ClassCaptions[item]);
  }
}

void TogglePickerMark() {
  int row = CharGridTop + PickerRow - 1;
  int column = CharGridLeft + PickerColumn - 1;
  // A second call on the same cell restores it, but redrawing the grid in between already drops
  // the mark, and the next call would set it again.
  PutAttr(row, column, GetAttr(row, column) ^ 0x80);
}

void DrawSwatch(bool marked) {
  uint8_t attr = static_cast<uint8_t>(ChosenColour() | (marked ? 0x80 : 0));
  int row = ColourGridTop + GridRow - 1;
  int left = ColourGridLeft + (GridColumn - 1) * SwatchWidth;
  for (int column = left; column < left + SwatchWidth; ++column) PutAttr(row, column, attr);
}
