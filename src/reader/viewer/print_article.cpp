#include <string>

#include "platform/dos_file.h"
#include "platform/place.h"
#include "platform/printer.h"
#include "viewer/article.h"
#include "viewer/viewer.h"

void PrintArticle() {
  std::string bytes;
  for (ArticleLine* line = ArticleList.Head; line != nullptr; line = line->Next) {
    bytes.assign(line->Text.View());
    bytes += "\r\n";
    platform::PrinterWrite(bytes);
    // A device error ends the printout after this line, silently; taking
    // the code clears it for the rest of the program.
    if (platform::TakeIoResult() != 0) {
      platform::ShowNotice(platform::Notice::PrintStopped);
      return;
    }
  }
  platform::ShowNotice(platform::Notice::Printed);
}
