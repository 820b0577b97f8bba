/*
 * Holds one document at a time as a single run of bytes plus line-end offsets, and lends it out as
 * raw pointers. Lines count only between DocumentOpen and DocumentClose; a later open, append or
 * close can leave lent pointers dangling.
 */
#include "platform/document.h"

#include <string>
#include <vector>

#include "machine_internal.h"

namespace platform {
namespace {

struct Document {
  uint32_t serial = 0;  // of the last one opened; 0 before the first
  bool open = false;
  std::string title;
  std::string text;  // every line's bytes, one after the other
  // Offsets just past each line in text: "ab", "", "c" give 2, 2, 3.
  std::vector<uint32_t> line_ends;
  int32_t top_line = 1;
};

Document document;

}  // namespace

void DocumentOpen(std::string_view title) {
  uint32_t serial = document.serial + 1;
  document = Document{};
  // Wraps past 0, which means none opened yet.
  document.serial = serial == 0 ? 1 : serial;
  document.open = true;
  document.title.assign(title);
}

void DocumentAppendLine(std::string_view line) {
  if (!document.open) return;
  document.text.append(line);
  document.line_ends.push_back(static_cast<uint32_t>(document.text.size()));
}

void DocumentShowLine(int32_t line) {
  // Opening puts this back to 1, so call it after DocumentOpen.
  document.top_line = line;
}

void DocumentClose() {
  // Kept across the close so the next document gets a new number.
  uint32_t serial = document.serial;
  document = Document{};
  document.serial = serial;
}

namespace internal {

void ResetDocument() {
  DocumentClose();
}

ShownDocument DocumentShown() {
  ShownDocument shown;
  if (!document.open) return shown;
  shown.serial = document.serial;
  shown.title = reinterpret_cast<const uint8_t*>(document.title.data());
  shown.title_size = static_cast<uint32_t>(document.title.size());
  shown.text = reinterpret_cast<const uint8_t*>(document.text.data());
  shown.line_ends = document.line_ends.data();
  shown.lines = static_cast<int32_t>(document.line_ends.size());
  shown.top_line = document.top_line;
  return shown;
}

}  // namespace internal
}  // namespace platform
