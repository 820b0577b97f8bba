#include <cstring>

#include "common/state.h"
#include "platform/dos_file.h"
#include "shell/safe_save.h"
#include "shell/settings.h"

namespace {

constexpr const char* kSettingsTemp = "ZARA10.CF$";

// A read fails when the file cannot give every byte asked for or the system
// reports an error; the target is changed only by a complete read.
bool ReadItem(platform::DosFile& file, void* target, uint32_t count) {
  uint8_t buffer[AttrTableSize];
  uint32_t got = platform::FileRead(file, buffer, count);
  if (platform::TakeIoResult() != 0 || got != count) return false;
  std::memcpy(target, buffer, count);
  return true;
}

// The items before the picture setting, in file order; stops at the first
// failed read and leaves the later items as they were.
bool ReadAppearance(platform::DosFile& file) {
  return ReadItem(file, AttrTable, AttrTableSize) && ReadItem(file, &DisplayScheme, 1) &&
         ReadItem(file, &HighlightMask, 1) && ReadItem(file, &MenuAlign, 1) &&
         ReadItem(file, &BackdropKind, 1);
}

}  // namespace

bool LoadSettings() {
  platform::DosFile file;
  platform::FileOpen(file, SettingsFile);
  if (platform::TakeIoResult() != 0) {
    ApplyDefaultScheme();
    return false;
  }
  bool complete = ReadAppearance(file);
  // Chooses by the file's scheme byte when that much was read.
  if (!complete) ApplyDefaultScheme();
  // Tried even after a short file: it then fails and VgaPictures stays.
  bool pictures_read = ReadItem(file, &VgaPictures, 1);
  platform::FileClose(file);
  platform::TakeIoResult();
  return complete && pictures_read;
}

bool SaveSettings() {
  uint8_t bytes[SettingsFileSize];
  std::memcpy(bytes, AttrTable, AttrTableSize);
  bytes[262] = DisplayScheme;
  bytes[263] = HighlightMask;
  bytes[264] = MenuAlign;
  bytes[265] = BackdropKind;
  bytes[266] = VgaPictures;
  return SaveFileReplacing(SettingsFile, kSettingsTemp, bytes, SettingsFileSize);
}
