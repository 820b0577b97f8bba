// DOS path resolution as the file services use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/beneath.h"

namespace platform {

// Where a DOS path leads in its folder. Every folder and file is reached
// beneath root (see beneath.h), so a link out of it is never taken.
struct DosEntry {
  BeneathFd root;        // the folder the path is inside
  BeneathFd dir;         // the folder that holds its last name, opened beneath root
  std::string root_dir;  // root as named, for reports
  std::string relative;  // the host names from root, as spelt on disk, joined by '/'
  std::string name;      // the last of them
};

// Finds dos_path inside root_dir: 0, or the DOS code of why not. A missing
// last name is an error (file not found) unless for_create, when it is
// given as spelt; a missing folder is "path not found"; a refused path (an
// absolute one, "..", a drive) or one whose links lead out of the folder is
// "file not found".
uint16_t FindDosEntryIn(const std::string& root_dir, std::string_view dos_path, bool for_create,
                        DosEntry& entry);
// The same in a folder opened already (root, named root_dir for reports):
// what the folder's name leads to later makes no difference.
uint16_t FindDosEntryAt(int root, const std::string& root_dir, std::string_view dos_path,
                        bool for_create, DosEntry& entry);
// The same in the reader's folders: bare names (the program's own files)
// in the state directory, the others in the issue directory. Both are
// opened once, when the machine starts (OpenMachineFolders): a folder or a
// parent of it renamed or swapped for a link during the run changes
// nothing about where files are read and written.
uint16_t FindDosEntry(std::string_view dos_path, bool for_create, DosEntry& entry);
void OpenMachineFolders();
// The folder that FindDosEntry finds dos_path in, as opened at the start
// (-1 when it could not be opened).
int MachineFolderOf(std::string_view dos_path);
// For each of names (last names, without folders), whether the folder that
// holds dos_path has an entry of that name, in any case: one look at the
// folder, where finding each name would read the folder once a name.
std::vector<bool> DosNamesThere(std::string_view dos_path, const std::vector<std::string>& names);
// Opens a found entry: regular files only, never blocking (see beneath.h).
BeneathFd OpenDosEntry(const DosEntry& entry, int flags);

// The host path of dos_path ("" and the code in error when it is refused),
// for reports and tests.
std::string ResolveDosPath(std::string_view dos_path, bool for_create, uint16_t& error);
std::string ResolveDosPathIn(const std::string& root_dir, std::string_view dos_path,
                             bool for_create, uint16_t& error);

}  // namespace platform
