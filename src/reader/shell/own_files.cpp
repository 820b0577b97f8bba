#include "shell/own_files.h"

#include <algorithm>
#include <string>

#include "platform/runtime.h"
#include "shell/safe_save.h"

namespace {

// A flaky stick or network disk often answers the second time.
constexpr int kReadAttempts = 3;

bool Succeeded() {
  return platform::TakeIoResult() == 0;
}

}  // namespace

OwnFileRead ReadOwnFile(std::string_view dos_name, uint8_t* buffer, uint32_t capacity) {
  OwnFileRead read;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    platform::DosFile file;
    platform::FileOpen(file, dos_name);
    uint16_t code = platform::TakeIoResult();
    if (code == platform::kFileNotFound || code == platform::kPathNotFound) return read;
    if (code != 0) {
      // Refused: something else than a file, or a file that may not be read.
      if (!platform::FileStampAt(dos_name).exists) {
        read.state = OwnFileState::NotAFile;
        return read;
      }
      continue;
    }
    read.got = platform::FileRead(file, buffer, capacity);
    bool ok = Succeeded();
    uint8_t beyond = 0;
    // Only a full buffer is probed for one more byte: with a capacity of 267, a file of 267 bytes
    // is not longer, one of 268 is.
    read.longer = ok && read.got == capacity && platform::FileRead(file, &beyond, 1) == 1;
    ok = ok && Succeeded();
    read.stamp = platform::FileStampOf(file);
    platform::FileClose(file);
    platform::TakeIoResult();
    if (ok) {
      read.state = OwnFileState::Read;
      return read;
    }
  }
  // Drops the byte count and stamp that a failed attempt may have left.
  read = OwnFileRead{};
  read.state = OwnFileState::Unreadable;
  return read;
}

std::string AsideName(std::string_view family, std::string_view dos_name, int number) {
  size_t dot = dos_name.rfind('.');
  std::string extension(dot == std::string_view::npos ? "" : dos_name.substr(dot));
  return std::string(family) + (number == 0 ? std::string() : std::to_string(number)) + extension;
}

std::vector<std::string> AsideFiles(std::string_view family, std::string_view dos_name) {
  std::vector<std::string> names;
  for (int number = 0; number < kAsideNames; ++number) {
    names.push_back(AsideName(family, dos_name, number));
  }
  std::vector<platform::FileStamp> stamps = platform::FileStampsAt(names);
  std::vector<std::pair<platform::FileStamp, std::string>> found;
  for (int number = 0; number < kAsideNames; ++number) {
    if (stamps[number].exists) found.emplace_back(stamps[number], names[number]);
  }
  // By when each was set aside (a rename changes that too), then by name.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.changed_ns != b.first.changed_ns) return a.first.changed_ns < b.first.changed_ns;
    return a.second < b.second;
  });
  std::vector<std::string> oldest_first;
  for (auto& [stamp, name] : found) oldest_first.push_back(std::move(name));
  return oldest_first;
}

namespace {

// Makes room among a full set of names aside: the oldest one goes, unless
// it is the one to keep (this run's own). The name freed, or "".
std::string FreeOldestAside(std::string_view family, std::string_view dos_name,
                            std::string_view keep) {
  for (const std::string& name : AsideFiles(family, dos_name)) {
    if (name == keep) continue;
    platform::FileErase(name);
    return Succeeded() ? name : std::string();
  }
  return {};
}

}  // namespace

std::string KeepUnreadAside(std::string_view dos_name) {
  // Every name once, then the oldest's name again once it is freed.
  for (int attempt = 0; attempt <= kAsideNames; ++attempt) {
    std::string aside;
    if (attempt < kAsideNames) {
      aside = AsideName("UNREAD", dos_name, attempt);
    } else if ((aside = FreeOldestAside("UNREAD", dos_name, {})).empty()) {
      break;
    }
    platform::FileRenameNew(dos_name, aside);
    if (Succeeded()) {
      platform::ReportError("zara10: " + std::string(dos_name) +
                            " could not be read; it is kept as " + aside +
                            ", and a new one takes its place");
      return aside;
    }
    if (!platform::FileStampAt(aside).exists) break;  // refused for the file itself
  }
  platform::ReportError("zara10: " + std::string(dos_name) +
                        " could not be read, nor be kept aside; it is left as it is, unsaved");
  return {};
}

std::string KeepBytesAside(std::string_view dos_name, const uint8_t* bytes, uint32_t count,
                           std::string_view replacing) {
  // This run's own kept file takes the newer bytes in its place.
  if (!replacing.empty() && platform::FileStampAt(replacing).exists &&
      SaveFileReplacing(replacing, bytes, count)) {
    return std::string(replacing);
  }
  for (int attempt = 0; attempt <= kAsideNames; ++attempt) {
    std::string aside;
    if (attempt < kAsideNames) {
      aside = AsideName(kKeptFamily, dos_name, attempt);
    } else if ((aside = FreeOldestAside(kKeptFamily, dos_name, replacing)).empty()) {
      break;
    }
    if (platform::FileStampAt(aside).exists) continue;
    if (SaveFileNew(aside, bytes, count)) {
      if (!replacing.empty() && replacing != aside) {
        platform::FileErase(replacing);  // the earlier keeping of this run, now in the new one
        platform::TakeIoResult();
      }
      return aside;
    }
  }
  return {};
}