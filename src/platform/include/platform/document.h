// A document that the program shows on its screen a page at a time (the
// article being read), told to the machine as well, as a printer is told
// what to print: a frontend that can set text itself (a browser page on a
// narrow screen) may then show it whole. What the screen shows, and where,
// stays the program's to decide; the document follows its top line.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A new document, replacing the one shown before; its lines follow, in
// order. Title and lines in the code page, as on the screen.
void DocumentOpen(std::string_view title);
void DocumentAppendLine(std::string_view line);
// The document's line (1-based) that the screen's page begins with.
void DocumentShowLine(int32_t line);
// No document is shown any more.
void DocumentClose();

}  // namespace platform
