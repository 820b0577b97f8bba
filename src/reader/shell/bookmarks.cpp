#include "shell/bookmarks.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/runtime.h"
#include "shell/own_files.h"
#include "shell/safe_save.h"

namespace {

using platform::Turn;

// A save that keeps meeting another reader's new file merges again, this
// many times, and then saves regardless.
constexpr int kSaveRounds = 3;

// The name this run's changes are kept under while the file cannot be
// had (another reader stopped in its save), "" when none.
std::string kept_this_run;

// The file is the slots byte for byte: the index, then the top line as
// four bytes little-endian.
void DecodeSlots(const uint8_t* bytes, Bookmark* slots) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    const uint8_t* at = bytes + 5 * (slot - 1);
    slots[slot].EntryIndex = at[0];
    uint32_t top =
        uint32_t{at[1]} | uint32_t{at[2]} << 8 | uint32_t{at[3]} << 16 | uint32_t{at[4]} << 24;
    slots[slot].TopLine = static_cast<int32_t>(top);
  }
}

void EncodeSlots(const Bookmark* slots, uint8_t* bytes) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    uint8_t* at = bytes + 5 * (slot - 1);
    uint32_t top = static_cast<uint32_t>(slots[slot].TopLine);
    at[0] = slots[slot].EntryIndex;
    for (int i = 0; i < 4; ++i) at[1 + i] = static_cast<uint8_t>(top >> (8 * i));
  }
}

void CopySlots(const Bookmark* from, Bookmark* to) {
  for (int slot = 0; slot <= BookmarkSlots; ++slot) to[slot] = from[slot];
}

// What a read of the file gives: its first 50 bytes, or ten empty slots.
void SlotsOf(const OwnFileRead& read, const uint8_t* bytes, Bookmark* slots) {
  if (read.state == OwnFileState::Read && read.got == BookmarkFileSize) {
    DecodeSlots(bytes, slots);
  } else {
    for (int slot = 0; slot <= BookmarkSlots; ++slot) slots[slot] = Bookmark{};
  }
}

bool AnySlotSet() {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    if (SlotSetThisRun[slot]) return true;
  }
  return false;
}

void ForgetSets() {
  for (bool& set : SlotSetThisRun) set = false;
}

// The slots this run set, the others empty: what the next run takes in.
void KeepSetsAside(Turn why) {
  Bookmark sets[BookmarkSlots + 1];
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    sets[slot] = SlotSetThisRun[slot] ? Bookmarks[slot] : Bookmark{};
  }
  uint8_t bytes[BookmarkFileSize];
  EncodeSlots(sets, bytes);
  std::string reason = why == Turn::HolderStopped
                           ? "another reader has been stopped in the middle of its save"
                           : "the quit did not wait for another reader's save";
  std::string kept = KeepBytesAside(BookmarkFile, bytes, BookmarkFileSize, kept_this_run);
  if (kept.empty()) {
    platform::ReportError("zara10: " + reason + ", and the bookmarks set could not be kept aside");
    return;
  }
  kept_this_run = kept;
  platform::ReportError("zara10: " + reason + "; the bookmarks set are kept in " + kept +
                        ", which the next run takes into " + BookmarkFile);
}

// What earlier runs kept aside goes into the file now, the later over the
// earlier, as if this run had set it; the kept files go once it is saved.
void TakeInKeptSlots() {
  std::vector<std::string> kept = AsideFiles(kKeptFamily, BookmarkFile);
  if (kept.empty()) return;
  for (const std::string& name : kept) {
    uint8_t bytes[BookmarkFileSize] = {};
    OwnFileRead read = ReadOwnFile(name, bytes, BookmarkFileSize);
    if (read.state != OwnFileState::Read || read.got != BookmarkFileSize) continue;
    Bookmark slots[BookmarkSlots + 1];
    DecodeSlots(bytes, slots);
    for (int slot = 1; slot <= BookmarkSlots; ++slot) {
      if (slots[slot].EntryIndex != 0) SetBookmarkSlot(slot, slots[slot]);
    }
  }
  if (!SaveBookmarks()) return;
  for (const std::string& name : kept) {
    platform::FileErase(name);
    platform::TakeIoResult();
  }
  platform::ReportError(
      "zara10: the bookmarks kept aside in " + kept.front() +
      (kept.size() > 1 ? " and " + std::to_string(kept.size() - 1) + " more" : "") +
      " are now in " + BookmarkFile);
}

}  // namespace

void MergeSlots(const bool* set, const Bookmark* now, const Bookmark* on_disk, Bookmark* merged) {
  for (int slot = 1; slot <= BookmarkSlots; ++slot) {
    merged[slot] = set[slot] ? now[slot] : on_disk[slot];
  }
  merged[0] = Bookmark{};
}

void LoadBookmarks() {
  uint8_t bytes[BookmarkFileSize] = {};
  OwnFileRead read = ReadOwnFile(BookmarkFile, bytes, BookmarkFileSize);
  SlotsOf(read, bytes, Bookmarks);
  ForgetSets();
  kept_this_run.clear();
  TakeInKeptSlots();
}

bool SaveBookmarks() {
  bool changed = AnySlotSet();
  Turn turn = platform::FileTakeTurn(BookmarkFile);
  if (turn == Turn::HolderStopped || turn == Turn::GivenUp) {
    // Never written without the lock: what this run set waits aside.
    platform::FileEndTurn();
    if (changed) KeepSetsAside(turn);
    return false;
  }
  bool saved = false;
  for (int round = 0; round < kSaveRounds; ++round) {
    uint8_t held[BookmarkFileSize] = {};
    OwnFileRead disk = ReadOwnFile(BookmarkFile, held, BookmarkFileSize);
    Bookmark merged[BookmarkSlots + 1];
    if (disk.state == OwnFileState::Read) {
      Bookmark on_disk[BookmarkSlots + 1];
      SlotsOf(disk, held, on_disk);
      MergeSlots(SlotSetThisRun, Bookmarks, on_disk, merged);
    } else {
      CopySlots(Bookmarks, merged);  // no slots of anybody else to keep
    }
    if (disk.state == OwnFileState::Unreadable) {
      // Bytes that nobody could read are replaced only for a change, and
      // even then kept, beside the new file.
      if (!changed || KeepUnreadAside(BookmarkFile).empty()) break;
      disk = OwnFileRead{};
    }
    uint8_t bytes[BookmarkFileSize];
    EncodeSlots(merged, bytes);
    bool holds_them = disk.state == OwnFileState::Read && disk.got == BookmarkFileSize &&
                      !disk.longer && std::memcmp(held, bytes, BookmarkFileSize) == 0;
    SaveResult result = SaveResult::Saved;
    if (!holds_them) {
      // A file nobody else touches is left alone when it holds them already
      // (no new file, no wait for the disk).
      result = round + 1 < kSaveRounds
                   ? SaveFileReplacingUnchanged(BookmarkFile, bytes, BookmarkFileSize, disk.stamp)
               : SaveFileReplacing(BookmarkFile, bytes, BookmarkFileSize) ? SaveResult::Saved
                                                                          : SaveResult::Failed;
    }
    if (result == SaveResult::Changed) continue;  // another reader saved meanwhile: merge again
    if (result == SaveResult::Saved) {
      // The session now holds what the file holds, and the file has every
      // slot this run set.
      CopySlots(merged, Bookmarks);
      ForgetSets();
      saved = true;
    }
    break;
  }
  platform::FileEndTurn();
  if (saved && !kept_this_run.empty()) {
    platform::FileErase(kept_this_run);  // what it kept is in the file now
    platform::TakeIoResult();
    kept_this_run.clear();
  }
  return saved;
}
