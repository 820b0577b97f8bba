// A scratch issue whose settings file opens the reader straight into the
// menus (no start-up questions), and the key sequences that reach the
// appearance editor and save the settings from the menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/harness.h"

namespace editor_test {

// ZARA10.CFG byte offsets.
constexpr int DisplaySchemeOffset = 262;
constexpr int HighlightMaskOffset = 263;
constexpr int MenuAlignOffset = 264;

// From the top menu: "A Roziraz rovat", then "Színbeállítás".
inline const char* const OpenEditor = "End Up Enter Down Enter\n";
// From group 10 with "Színbeállítás" highlighted: "Beállítások elmentése".
inline const char* const SaveFromMenu = "Down Down Enter\n";

// 267 bytes: the colour defaults, HighlightMask 5, BackdropKind 1, no
// pictures, in the given scheme and alignment.
std::string Settings(uint8_t menu_align = 1, uint8_t display_scheme = 0);

// Row (1-based) of a `screen` dump as 80 code-page bytes, so that columns
// can be counted; code 0 reads as a blank.
std::string CodePageRow(const std::string& screen_dump, int row);
// Whether a screen dump shows the text (code-page bytes) anywhere.
bool ShowsText(const std::string& screen_dump, const std::string& text);

class EditorIssue {
 public:
  explicit EditorIssue(const std::string& settings = Settings()) : settings_(settings) {
    dir_.Write("ZARA10.CFG", settings);
  }
  // Runs the reader headless; a failed run fails the test.
  test::RunResult Run(const std::string& script, const std::vector<std::string>& extra = {});
  // The path a dump token should name, and what the dump holds.
  std::string Path(const std::string& name) const { return dir_ / name; }
  std::string Read(const std::string& name) const { return dir_.Read(name); }
  std::string Saved() const { return dir_.Read("ZARA10.CFG"); }
  const std::string& Original() const { return settings_; }
  // Offsets at which the saved settings differ from the original.
  std::vector<int> ChangedOffsets() const;

 private:
  test::ScratchDir dir_;
  std::string settings_;
};

}  // namespace editor_test
