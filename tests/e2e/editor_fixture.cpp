/*
 * Builds the settings bytes a scratch issue starts from, runs the reader on that issue, and
 * compares the file left behind with those bytes.
 */
#include "e2e/editor_fixture.h"

#include <gtest/gtest.h>

#include "common/state.h"
#include "platform/codepage.h"
#include "shell/settings.h"

namespace editor_test {

std::string Settings(uint8_t menu_align, uint8_t display_scheme) {
  // Sets the globals to scheme 0, so the colour table ignores display_scheme; the argument only
  // becomes the byte at offset 262.
  DisplayScheme = 0;
  ApplyDefaultScheme();
  std::string bytes(reinterpret_cast<const char*>(AttrTable), AttrTableSize);
  bytes += static_cast<char>(display_scheme);
  bytes += static_cast<char>(5);  // HighlightMask
  bytes += static_cast<char>(menu_align);
  bytes += static_cast<char>(1);  // BackdropKind: the caption text
  bytes += static_cast<char>(0);  // VgaPictures: no title picture
  return bytes;
}

std::string CodePageRow(const std::string& screen_dump, int row) {
  std::vector<std::string> lines = test::ScreenLines(screen_dump);
  std::string bytes;
  // A row outside the dump yields an empty string without failing the test.
  if (row < 1 || row > static_cast<int>(lines.size())) return bytes;
  EXPECT_TRUE(platform::Utf8ToCodePage(lines[row - 1], bytes)) << "row " << row;
  return bytes;
}

bool ShowsText(const std::string& screen_dump, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (CodePageRow(screen_dump, row).find(text) != std::string::npos) return true;
  }
  return false;
}

test::RunResult EditorIssue::Run(const std::string& script, const std::vector<std::string>& extra) {
  // The directory persists between calls, so a second run starts from the settings the first one
  // saved.
  test::RunResult result = test::RunReader(dir_, script, extra);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result;
}

std::vector<int> EditorIssue::ChangedOffsets() const {
  std::string saved = Saved();
  std::vector<int> changed;
  for (size_t i = 0; i < settings_.size(); ++i) {
    // Offsets missing from a short file count as changed; bytes beyond the original length go
    // unreported.
    if (i >= saved.size() || saved[i] != settings_[i]) changed.push_back(static_cast<int>(i));
  }
  return changed;
}

}  // namespace editor_test
