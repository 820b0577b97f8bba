// DOS paths inside the issue directory: backslash-separated names matched
// without regard to case, never leaving the directory.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/dos_path.h"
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

// The entry of dir that name matches: the exact spelling first, otherwise
// the first case-insensitive match in byte order, so the choice is stable.
bool FindEntry(const std::string& dir, std::string_view name, std::string& found) {
  DIR* stream = opendir(dir.c_str());
  if (!stream) return false;
  bool any = false;
  while (dirent* entry = readdir(stream)) {
    std::string_view candidate = entry->d_name;
    if (candidate == name) {
      found = candidate;
      any = true;
      break;
    }
    if (SameIgnoringCase(candidate, name) && (!any || candidate < found)) {
      found = candidate;
      any = true;
    }
  }
  closedir(stream);
  return any;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

}  // namespace

std::string ResolveDosPathIn(const std::string& root_dir, std::string_view dos_path,
                             bool for_create, uint16_t& error) {
  error = 0;
  std::vector<std::string_view> names;
  if (!SplitDosPath(dos_path, names)) {
    error = kFileNotFound;
    return "";
  }
  std::string path = root_dir.empty() ? std::string(1, '.') : root_dir;
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    std::string entry;
    if (FindEntry(path, names[i], entry)) {
      path += "/" + entry;
      if (!last && !IsDirectory(path)) {
        error = kPathNotFound;
        return "";
      }
    } else if (last) {
      path += "/" + std::string(names[i]);
      if (!for_create) error = kFileNotFound;
    } else {
      error = kPathNotFound;
      return "";
    }
  }
  return path;
}

std::string ResolveDosPath(std::string_view dos_path, bool for_create, uint16_t& error) {
  const MachineOptions& options = Options();
  // The program's own files are bare names and live with its state.
  bool bare_name = dos_path.find_first_of("\\/") == std::string_view::npos;
  const std::string& root =
      bare_name && !options.state_dir.empty() ? options.state_dir : options.issue_dir;
  return ResolveDosPathIn(root, dos_path, for_create, error);
}

std::string ResolveDosPath(std::string_view dos_path) {
  uint16_t error = 0;
  std::string path = ResolveDosPath(dos_path, true, error);
  return error == 0 ? path : "";
}

}  // namespace platform
