// Shared pieces of the viewer's end-to-end tests: an issue directory with
// settings (so no start-up question is asked), articles packed by the tool,
// and readers for the dumps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/state.h"
#include "platform/codepage.h"
#include "shell/settings.h"
#include "support/harness.h"
#include "viewer/scramble.h"

namespace viewer_test {

// The colour defaults, pictures off: the reader starts straight into the menu.
inline std::string ColourSettings() {
  DisplayScheme = 0;
  ApplyDefaultScheme();
  std::string bytes(reinterpret_cast<const char*>(AttrTable), AttrTableSize);
  bytes += static_cast<char>(0);  // DisplayScheme
  bytes += static_cast<char>(HighlightMask);
  bytes += static_cast<char>(MenuAlign);
  bytes += static_cast<char>(BackdropKind);
  bytes += static_cast<char>(0);  // VgaPictures
  return bytes;
}

inline uint8_t DefaultAttr(int index) {
  DisplayScheme = 0;
  ApplyDefaultScheme();
  return AttrTable[index];
}

inline std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

// An issue directory with the settings file and nothing else yet.
class Issue : public test::ScratchDir {
 public:
  Issue() { Write("ZARA10.CFG", ColourSettings()); }

  // Packs UTF-8 lines with the article tool into DAT\<name>.
  void Article(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    Write("source.txt", text);
    std::filesystem::create_directories(*this / "DAT");
    auto result = test::RunTool({"pack", *this / "source.txt", *this / ("DAT/" + name)});
    ASSERT_EQ(result.exit_code, 0) << result.err;
  }

  // Stored bytes for shown code-page bytes, as the file holds one line.
  static std::string Stored(const std::string& shown) {
    std::string stored;
    for (size_t i = shown.size(); i-- > 0;) {
      stored.push_back(static_cast<char>(*ScrambleCode(static_cast<uint8_t>(shown[i]))));
    }
    return stored;
  }

  test::RunResult Run(const std::string& script, const std::vector<std::string>& extra = {}) const {
    test::RunResult result = test::RunReader(*this, script, extra);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result;
  }

  std::vector<std::string> Screen(const std::string& dump) const {
    return test::ScreenLines(Read(dump));
  }
};

// The characters of columns first..last (1-based) of a dumped screen line.
inline std::string Columns(const std::string& line, int first, int last) {
  std::string out;
  size_t pos = 0;
  for (int column = 1; column <= last && pos < line.size(); ++column) {
    size_t start = pos;
    platform::NextUtf8(line, pos);
    if (column >= first) out.append(line, start, pos - start);
  }
  return out;
}

// A text row as the viewer shows it: the line over 80 blanks.
inline std::string Row(const std::string& text) {
  size_t characters = 0;
  for (char byte : text) characters += (static_cast<uint8_t>(byte) & 0xC0) != 0x80;
  return text + std::string(80 - characters, ' ');
}

// The status line as a dump shows it (UTF-8).
inline std::string StatusLine(const std::string& line_field, const std::string& percent_field,
                              bool picture = false) {
  return "   ↑↑↑↑↑↑      ↓↓↓↓↓↓      ↑↑    ↓↓    Vissza" +
         std::string(picture ? "    «Kép»    " : "             ") + "Sor: " + line_field +
         "      " + percent_field + " %  ";
}

}  // namespace viewer_test
