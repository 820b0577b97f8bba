/*
 * Draws one group's menu box on the text screen, sized to its entries and centred. LayoutMenuBox
 * first measures the group into the shared MenuBox, which the drawing steps then read, so
 * measuring has to come first. Measuring and title drawing scan the catalogue, from index 1, with
 * the same group test; if the two differed, titles would no longer fit the box.
 */
#include "common/appearance.h"
#include "common/menu_catalogue.h"
#include "menu/menu.h"
#include "mouse/mouse.h"
#include "screen/text_screen.h"

namespace {

constexpr uint8_t kTopLeft = 218, kTop = 196, kTopRight = 183;
constexpr uint8_t kLeft = 179, kRight = 186;
constexpr uint8_t kBottomLeft = 212, kBottom = 205, kBottomRight = 188;

// The catalogue's groups all fit the screen; a cell that would not is
// dropped rather than written past the text page.
void PutCell(int row, int column, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > 25 || column < 1 || column > 80) return;
  PutChar(row, column, ch);
  PutAttr(row, column, attr);
}

void PutFrameChar(int row, int column, uint8_t ch) {
  // The colour depends on the character code alone, for the frame as for the titles.
  PutCell(row, column, ch, AttrTable[ch]);
}

void MeasureGroup(uint8_t group, MenuBoxGeometry& box) {
  box.EntryCount = 0;
  box.LongestTitle = 0;
  for (int index = 1; index <= CatalogueScanned; ++index) {
    const MenuEntry& entry = MenuCatalogue[index];
    if (entry.Group != group) continue;
    ++box.EntryCount;
    if (entry.Title.Length > box.LongestTitle) box.LongestTitle = entry.Title.Length;
  }
  // A longest title of 30 gives columns 23 to 58; titles start at 26 and end by 55, two blanks
  // inside each side.
  box.BoxLeft = (74 - box.LongestTitle) / 2 + 1;
  if (box.BoxLeft < 1) box.BoxLeft = 1;
  box.BoxRight = 81 - box.BoxLeft;
  // Six entries give rows 9 to 18, with titles on 11 to 16 and a blank row above and below them.
  box.BoxTop = (20 - box.EntryCount) / 2 + 2;
  box.BoxBottom = box.BoxTop + box.EntryCount + 3;
}

// Single lines on the top and left, double on the right and bottom.
void DrawFrame(const MenuBoxGeometry& box) {
  PutFrameChar(box.BoxTop, box.BoxLeft, kTopLeft);
  PutFrameChar(box.BoxTop, box.BoxRight, kTopRight);
  PutFrameChar(box.BoxBottom, box.BoxLeft, kBottomLeft);
  PutFrameChar(box.BoxBottom, box.BoxRight, kBottomRight);
  for (int column = box.BoxLeft + 1; column < box.BoxRight; ++column) {
    PutFrameChar(box.BoxTop, column, kTop);
    PutFrameChar(box.BoxBottom, column, kBottom);
  }
  for (int row = box.BoxTop + 1; row < box.BoxBottom; ++row) {
    PutFrameChar(row, box.BoxLeft, kLeft);
    PutFrameChar(row, box.BoxRight, kRight);
  }
}

void ClearInterior(const MenuBoxGeometry& box) {
  for (int row = box.BoxTop + 1; row < box.BoxBottom; ++row) {
    for (int column = box.BoxLeft + 1; column < box.BoxRight; ++column) PutCell(row, column, 0, 0);
  }
}

void DrawTitles(uint8_t group, const MenuBoxGeometry& box) {
  int position = 0;
  for (int index = 1; index <= CatalogueScanned; ++index) {
    const MenuEntry& entry = MenuCatalogue[index];
    if (entry.Group != group) continue;
    ++position;
    int start = box.BoxLeft + 3;
    // Centres each title within the longest one's width: 21 characters against 30 shift by 4.
    // Other settings leave titles flush left.
    if (MenuAlign == 1) start += (box.LongestTitle - entry.Title.Length) / 2;
    int row = box.BoxTop + position + 1;
    for (int i = 0; i < entry.Title.Length; ++i) {
      uint8_t ch = entry.Title.Chars[i];
      PutCell(row, start + i, ch, AttrTable[ch]);
    }
  }
}

}  // namespace

void LayoutMenuBox(uint8_t group) {
  if (MousePresent) MouseHide();
  MeasureGroup(group, MenuBox);
  DrawFrame(MenuBox);
  // Must come before the titles, which it would otherwise wipe.
  ClearInterior(MenuBox);
  DrawTitles(group, MenuBox);
  if (MousePresent) MouseShow();
}
