#include "common/menu_catalogue.h"
#include "platform/console.h"
#include "platform/document.h"
#include "screen/frame.h"
#include "viewer/article.h"
#include "viewer/viewer.h"

namespace {

// The article is the machine's document while it is open: a frontend that
// sets text itself may show all of it, following the viewer's top line.
void ShowAsDocument(const CountedString<60>& title) {
  platform::DocumentOpen(title.View());
  for (ArticleLine* line = ArticleList.Head; line != nullptr; line = line->Next) {
    platform::DocumentAppendLine(line->Text.View());
  }
}

}  // namespace

void OpenArticle(const CountedString<255>& path, uint8_t entry_index, uint8_t print_allowed,
                 int32_t start_line) {
  CountedString<20> picture_path = PictureForArticle(path);
  // An index from a damaged bookmark file may lie past the catalogue.
  CountedString<60> title;
  if (entry_index <= CatalogueSize) title = MenuCatalogue[entry_index].Title;

  platform::ConsoleClearScreen();
  // The title bar stands while the file loads.
  DrawTitleBarWithTitle(title);
  LoadArticle(path);
  ShowAsDocument(title);

  // Only the low 16 bits are the viewer's. A damaged bookmark may hold a
  // value below 1, which the percentage cannot handle; it means the start.
  int16_t top_line = static_cast<int16_t>(start_line & 0xFFFF);
  if (top_line < 1) top_line = 1;
  RunViewer(top_line, title, picture_path, print_allowed, entry_index);
  platform::DocumentClose();
  FreeArticle();
}
