/*
 * Sizes and draws the box for one group of catalogue entries. MeasureGroup fills the shared
 * MenuBox first, because the frame, the interior and the titles are all placed from it. The menu
 * loop uses the same geometry for its bar and mouse hits, so the layout has to run before either.
 */
#include "common/appearance.h"
#include "common/menu_catalogue.h"
#include "menu/menu.h"
#include "screen/box.h"
#include "screen/pointer_guard.h"
#include "screen/text_screen.h"

namespace {

void MeasureGroup(uint8_t group, MenuBoxGeometry& box) {
  box.EntryCount = 0;
  box.LongestTitle = 0;
  for (int index = 1; index <= CatalogueScanned; ++index) {
    const MenuEntry& entry = MenuCatalogue[index];
    if (entry.Group != group) continue;
    ++box.EntryCount;
    if (entry.Title.Length > box.LongestTitle) box.LongestTitle = entry.Title.Length;
  }
  // Five entries with a longest title of 20 give columns 28 to 53 and rows 9 to 17, with titles on
  // rows 11 to 15.
  box.BoxLeft = (74 - box.LongestTitle) / 2 + 1;
  // Takes effect once a title is longer than 75.
  if (box.BoxLeft < 1) box.BoxLeft = 1;
  box.BoxRight = 81 - box.BoxLeft;
  box.BoxTop = (20 - box.EntryCount) / 2 + 2;
  box.BoxBottom = box.BoxTop + box.EntryCount + 3;
}

BoxEdges EdgesOf(const MenuBoxGeometry& box) {
  return {box.BoxTop, box.BoxLeft, box.BoxBottom, box.BoxRight};
}

void DrawTitles(uint8_t group, const MenuBoxGeometry& box) {
  int position = 0;
  for (int index = 1; index <= CatalogueScanned; ++index) {
    const MenuEntry& entry = MenuCatalogue[index];
    if (entry.Group != group) continue;
    ++position;
    int start = box.BoxLeft + 3;
    if (MenuAlign == kMenuCentred) start += (box.LongestTitle - entry.Title.Length) / 2;
    // Must agree with the row ToggleMenuBar computes, or the bar would miss its title.
    int row = box.BoxTop + position + 1;
    for (int i = 0; i < entry.Title.Length; ++i) {
      uint8_t ch = entry.Title.Chars[i];
      PutCell(row, start + i, ch, AttrTable[ch]);
    }
  }
}

}  // namespace

void LayoutMenuBox(uint8_t group) {
  PointerHidden hidden;
  MeasureGroup(group, MenuBox);
  DrawBoxFrame(EdgesOf(MenuBox));
  FillBoxInterior(EdgesOf(MenuBox), 0, 0);
  DrawTitles(group, MenuBox);
}
