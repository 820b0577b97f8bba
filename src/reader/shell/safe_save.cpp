#include "shell/safe_save.h"

namespace {

// Takes the result code of the call just made: every call is followed by
// one, so an earlier failure never blocks a later operation.
bool Succeeded() {
  return platform::TakeIoResult() == 0;
}

// The new file with the bytes on the disk: before a rename shows it, or a
// power cut can leave the name on an empty file.
bool WriteNew(platform::DosFile& file, std::string_view dos_name, const uint8_t* bytes,
              uint32_t count) {
  platform::FileCreateNew(file, dos_name);
  if (!Succeeded()) return false;
  uint32_t written = platform::FileWrite(file, bytes, count);
  bool ok = Succeeded() && written == count;
  if (ok) {
    platform::FileCommit(file);
    ok = Succeeded();
  }
  return ok;
}

}  // namespace

SaveResult SaveFileReplacingUnchanged(std::string_view dos_name, const uint8_t* bytes,
                                      uint32_t count, const platform::FileStamp& expected) {
  platform::DosFile file;
  bool written = WriteNew(file, dos_name, bytes, count);
  if (written && platform::FileStampAt(dos_name) != expected) {
    platform::FileClose(file);  // the new file is gone with it
    platform::TakeIoResult();
    return SaveResult::Changed;
  }
  if (written) {
    platform::FileInstall(file);
    if (Succeeded()) return SaveResult::Saved;
  }
  platform::FileClose(file);
  platform::TakeIoResult();  // a file already gone is no news
  return SaveResult::Failed;
}

namespace {

bool Save(std::string_view dos_name, const uint8_t* bytes, uint32_t count, bool replacing) {
  platform::DosFile file;
  if (WriteNew(file, dos_name, bytes, count)) {
    if (replacing) {
      platform::FileInstall(file);
    } else {
      platform::FileInstallNew(file);
    }
    if (Succeeded()) return true;
  }
  platform::FileClose(file);
  platform::TakeIoResult();  // a file already gone is no news
  return false;
}

}  // namespace

bool SaveFileReplacing(std::string_view dos_name, const uint8_t* bytes, uint32_t count) {
  return Save(dos_name, bytes, count, true);
}

bool SaveFileNew(std::string_view dos_name, const uint8_t* bytes, uint32_t count) {
  return Save(dos_name, bytes, count, false);
}
