// ZARA10.CFG from anywhere: LoadSettings over any bytes takes exactly what
// the file format says, and what a complete load took in, a save gives back.
#include <cstring>
#include <string>

#include "common/state.h"
#include "fuzz_check.h"
#include "platform/dos_file.h"
#include "scratch_issue.h"
#include "shell/settings.h"

namespace {

constexpr uint8_t kPicturesBefore = 0x5A;  // shows whether the load touched VgaPictures

struct Appearance {
  uint8_t attrs[AttrTableSize];
  uint8_t highlight, align, backdrop;
};

Appearance Current() {
  Appearance now{};
  std::memcpy(now.attrs, AttrTable, AttrTableSize);
  now.highlight = HighlightMask;
  now.align = MenuAlign;
  now.backdrop = BackdropKind;
  return now;
}

Appearance DefaultsOf(uint8_t scheme) {
  Appearance kept = Current();
  uint8_t scheme_kept = DisplayScheme;
  DisplayScheme = scheme;
  ApplyDefaultScheme();
  Appearance defaults = Current();
  DisplayScheme = scheme_kept;
  std::memcpy(AttrTable, kept.attrs, AttrTableSize);
  HighlightMask = kept.highlight;
  MenuAlign = kept.align;
  BackdropKind = kept.backdrop;
  return defaults;
}

bool Same(const Appearance& a, const Appearance& b) {
  return std::memcmp(a.attrs, b.attrs, AttrTableSize) == 0 && a.highlight == b.highlight &&
         a.align == b.align && a.backdrop == b.backdrop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteIssueFile(SettingsFile, data, size);
  // The state of a first start: every byte zero but the marker.
  uint8_t scheme_before = size % 2;  // both default schemes get their turn
  DisplayScheme = scheme_before;
  VgaPictures = kPicturesBefore;
  bool complete = LoadSettings();
  FUZZ_CHECK(platform::TakeIoResult() == 0);  // nothing left pending for later operations
  FUZZ_CHECK(complete == (size >= SettingsFileSize));

  if (size >= SettingsFileSize - 1) {
    // The appearance items were all read; only the picture byte may be missing.
    FUZZ_CHECK(std::memcmp(AttrTable, data, AttrTableSize) == 0);
    FUZZ_CHECK(DisplayScheme == data[262] && HighlightMask == data[263] && MenuAlign == data[264] &&
               BackdropKind == data[265]);
    FUZZ_CHECK(VgaPictures == (complete ? data[266] : kPicturesBefore));
  } else {
    // A short file: the defaults of the scheme in force, the file's own
    // scheme byte when it got that far.
    uint8_t scheme = size > 262 ? data[262] : scheme_before;
    FUZZ_CHECK(DisplayScheme == scheme);
    FUZZ_CHECK(Same(Current(), DefaultsOf(scheme)));
    FUZZ_CHECK(VgaPictures == kPicturesBefore);
  }

  if (complete) {
    FUZZ_CHECK(SaveSettings());
    FUZZ_CHECK(fuzz::ReadIssueFile(SettingsFile) ==
               std::string(reinterpret_cast<const char*>(data), SettingsFileSize));
  }
  return 0;
}
