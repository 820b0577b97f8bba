#include "shell/safe_save.h"

#include <cstring>

#include "platform/dos_file.h"

namespace {

// Takes the result code of the call just made: every call is followed by
// one, so an earlier failure never blocks a later operation.
bool Succeeded() {
  return platform::TakeIoResult() == 0;
}

bool WriteAll(std::string_view temp_name, const uint8_t* bytes, uint32_t count) {
  // Whatever is at the temporary name goes first: creating over a link
  // someone left there would write through it into another file.
  platform::FileErase(temp_name);
  platform::TakeIoResult();
  platform::DosFile file;
  platform::FileCreate(file, temp_name);
  if (!Succeeded()) return false;
  uint32_t written = platform::FileWrite(file, bytes, count);
  bool ok = Succeeded() && written == count;
  // On the disk before the rename shows it: otherwise a power cut can leave
  // the new name on an empty file.
  if (ok) {
    platform::FileCommit(file);
    ok = Succeeded();
  }
  platform::FileClose(file);
  return Succeeded() && ok;
}

// Whether dos_name already holds exactly these bytes.
bool AlreadyHolds(std::string_view dos_name, const uint8_t* bytes, uint32_t count) {
  platform::DosFile file;
  platform::FileOpen(file, dos_name);
  if (!Succeeded()) return false;
  bool same = platform::FileSize(file) == static_cast<int32_t>(count) && Succeeded();
  uint8_t held[256];
  for (uint32_t done = 0; same && done < count;) {
    uint32_t piece = count - done < sizeof held ? count - done : sizeof held;
    same = platform::FileRead(file, held, piece) == piece && Succeeded() &&
           std::memcmp(held, bytes + done, piece) == 0;
    done += piece;
  }
  platform::FileClose(file);
  return Succeeded() && same;
}

}  // namespace

bool SaveFileReplacing(std::string_view dos_name, std::string_view temp_name, const uint8_t* bytes,
                       uint32_t count) {
  if (WriteAll(temp_name, bytes, count)) {
    platform::FileRename(temp_name, dos_name);
    if (Succeeded()) return true;
  }
  platform::FileErase(temp_name);
  platform::TakeIoResult();  // a missing temporary file is no news
  return false;
}

bool SaveFileIfChanged(std::string_view dos_name, std::string_view temp_name, const uint8_t* bytes,
                       uint32_t count) {
  return AlreadyHolds(dos_name, bytes, count) ||
         SaveFileReplacing(dos_name, temp_name, bytes, count);
}
