// DOS paths inside the issue directory: backslash-separated names matched
// without regard to case, never leaving the directory.
#include "platform/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/machine.h"

namespace platform {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Calls each(name) for the entries of dir until it returns false; false
// when the folder cannot be read.
template <typename Each>
bool EachEntry(const BeneathFd& dir, Each each) {
  int listing = dup(dir.get());
  DIR* stream = listing < 0 ? nullptr : fdopendir(listing);
  if (!stream) {
    if (listing >= 0) close(listing);
    return false;
  }
  // A duplicate shares the folder's read position with dir: start over.
  rewinddir(stream);
  while (dirent* entry = readdir(stream)) {
    if (!each(std::string_view(entry->d_name))) break;
  }
  closedir(stream);
  return true;
}

// The entry of the folder that name matches: the exact spelling first,
// otherwise the first case-insensitive match in byte order, so the choice
// is stable.
bool FindEntry(const BeneathFd& dir, std::string_view name, std::string& found) {
  bool any = false;
  EachEntry(dir, [&](std::string_view candidate) {
    if (candidate == name) {
      found = candidate;
      any = true;
      return false;
    }
    if (SameIgnoringCase(candidate, name) && (!any || candidate < found)) {
      found = candidate;
      any = true;
    }
    return true;
  });
  return any;
}

// Splits at backslashes and slashes; false for any name that could leave
// the directory or that DOS would not accept.
bool SplitDosPath(std::string_view path, std::vector<std::string_view>& names) {
  if (path.empty() || path.find(':') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  while (true) {
    size_t end = path.find_first_of("\\/", start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (name.empty() || name == "." || name == "..") return false;
    names.push_back(name);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// The issue and state folders as the machine opened them at its start.
BeneathFd issue_folder, state_folder;

int DuplicateFolder(int fd) {
#ifdef __EMSCRIPTEN__
  return dup(fd);
#else
  return fcntl(fd, F_DUPFD_CLOEXEC, 0);
#endif
}

// A folder on the way that is a link out of the folder is as if it were
// not there at all.
uint16_t FolderCode(OpenFailure failure) {
  return failure == OpenFailure::LeadsOutside ? kFileNotFound : kPathNotFound;
}

}  // namespace

uint16_t FindDosEntryAt(int root, const std::string& root_dir, std::string_view dos_path,
                        bool for_create, DosEntry& entry) {
  std::vector<std::string_view> names;
  entry.root_dir = root_dir.empty() ? std::string(1, '.') : root_dir;
  if (!SplitDosPath(dos_path, names)) return kFileNotFound;
  if (root < 0) return kPathNotFound;
  entry.root = BeneathFd(DuplicateFolder(root));
  if (!entry.root) return DosCodeOf(OpenFailure::TooManyOpen);
  entry.dir = OpenDirBeneath(entry.root.get(), "");
  if (!entry.dir) return DosCodeOf(entry.dir.failure());
  entry.relative.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    std::string found;
    if (!FindEntry(entry.dir, names[i], found)) {
      if (!last) return kPathNotFound;
      if (!for_create) return kFileNotFound;
      found = names[i];
    }
    entry.relative += (i == 0 ? "" : "/") + found;
    entry.name = found;
    if (last) break;
    entry.dir = OpenDirBeneath(entry.root.get(), entry.relative);
    if (!entry.dir) return FolderCode(entry.dir.failure());
  }
  return 0;
}

uint16_t FindDosEntryIn(const std::string& root_dir, std::string_view dos_path, bool for_create,
                        DosEntry& entry) {
  BeneathFd root = OpenRoot(root_dir.empty() ? std::string(1, '.') : root_dir);
  if (!root) {
    entry.root_dir = root_dir.empty() ? std::string(1, '.') : root_dir;
    return DosCodeOf(root.failure());
  }
  return FindDosEntryAt(root.get(), root_dir, dos_path, for_create, entry);
}

void OpenMachineFolders() {
  const MachineOptions& options = Options();
  issue_folder = OpenRoot(options.issue_dir);
  state_folder = OpenRoot(options.state_dir.empty() ? options.issue_dir : options.state_dir);
}

int MachineFolderOf(std::string_view dos_path) {
  // The program's own files are bare names and live with its state.
  bool bare_name = dos_path.find_first_of("\\/") == std::string_view::npos;
  return bare_name ? state_folder.get() : issue_folder.get();
}

uint16_t FindDosEntry(std::string_view dos_path, bool for_create, DosEntry& entry) {
  const MachineOptions& options = Options();
  bool bare_name = dos_path.find_first_of("\\/") == std::string_view::npos;
  const std::string& root =
      bare_name && !options.state_dir.empty() ? options.state_dir : options.issue_dir;
  return FindDosEntryAt(MachineFolderOf(dos_path), root, dos_path, for_create, entry);
}

std::vector<bool> DosNamesThere(std::string_view dos_path, const std::vector<std::string>& names) {
  std::vector<bool> there(names.size(), false);
  DosEntry entry;
  if (FindDosEntry(dos_path, true, entry) != 0) return there;
  EachEntry(entry.dir, [&](std::string_view candidate) {
    for (size_t i = 0; i < names.size(); ++i)
      there[i] = there[i] || SameIgnoringCase(candidate, names[i]);
    return true;
  });
  return there;
}

BeneathFd OpenDosEntry(const DosEntry& entry, int flags) {
  return OpenFileBeneath(entry.root.get(), entry.relative, flags);
}

std::string ResolveDosPathIn(const std::string& root_dir, std::string_view dos_path,
                             bool for_create, uint16_t& error) {
  DosEntry entry;
  error = FindDosEntryIn(root_dir, dos_path, for_create, entry);
  return error == 0 ? entry.root_dir + "/" + entry.relative : "";
}

std::string ResolveDosPath(std::string_view dos_path, bool for_create, uint16_t& error) {
  DosEntry entry;
  error = FindDosEntry(dos_path, for_create, entry);
  return error == 0 ? entry.root_dir + "/" + entry.relative : "";
}

std::string ResolveDosPath(std::string_view dos_path) {
  uint16_t error = 0;
  std::string path = ResolveDosPath(dos_path, true, error);
  return error == 0 ? path : "";
}

}  // namespace platform
