#include <cstring>

#include "common/state.h"
#include "platform/dos_file.h"
#include "platform/runtime.h"
#include "shell/own_files.h"
#include "shell/safe_save.h"
#include "shell/settings.h"

namespace {

// The items of the file, read in file order from what it held. A read
// fails when the file cannot give every byte asked for; the target is
// changed only by a complete read, and after a failed one nothing more can
// be read, as after a short read from the file itself.
class Items {
 public:
  Items(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(length) {}
  bool Read(void* target, uint32_t count) {
    if (length_ - at_ < count) {
      at_ = length_;
      return false;
    }
    std::memcpy(target, bytes_ + at_, count);
    at_ += count;
    return true;
  }

 private:
  const uint8_t* bytes_;
  uint32_t length_, at_ = 0;
};

// The items before the picture setting; stops at the first failed read and
// leaves the later items as they were.
bool ReadAppearance(Items& items) {
  return items.Read(AttrTable, AttrTableSize) && items.Read(&DisplayScheme, 1) &&
         items.Read(&HighlightMask, 1) && items.Read(&MenuAlign, 1) && items.Read(&BackdropKind, 1);
}

}  // namespace

bool LoadSettings() {
  uint8_t bytes[SettingsFileSize];
  OwnFileRead read = ReadOwnFile(SettingsFile, bytes, SettingsFileSize);
  if (read.state != OwnFileState::Read) {
    ApplyDefaultScheme();
    return false;
  }
  Items items(bytes, read.got);
  bool complete = ReadAppearance(items);
  // Chooses by the file's scheme byte when that much was read.
  if (!complete) ApplyDefaultScheme();
  // Tried even after a short file: it then fails and VgaPictures stays.
  bool pictures_read = items.Read(&VgaPictures, 1);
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
  // A file there that cannot be read is not lost to the save: its bytes
  // are kept beside the new file (UNREAD.CFG).
  uint8_t probe[1];
  platform::Turn turn = platform::FileTakeTurn(SettingsFile);
  bool saved = false;
  if (turn == platform::Turn::HolderStopped || turn == platform::Turn::GivenUp) {
    platform::ReportError(std::string("zara10: ") + SettingsFile +
                          " was not saved: another reader holds the folder in the middle of its "
                          "save");
  } else if (ReadOwnFile(SettingsFile, probe, sizeof probe).state != OwnFileState::Unreadable ||
             !KeepUnreadAside(SettingsFile).empty()) {
    saved = SaveFileReplacing(SettingsFile, bytes, SettingsFileSize);
  }
  platform::FileEndTurn();
  return saved;
}
