// A file written to replace another one in its folder, where no other
// process can meet it: the reader's own files (two readers may save at
// once) and every output of the tools. It has no name while it is written
// (O_TMPFILE), or where the file system cannot do that a name of its own
// that says which machine and process made it; it takes the real name in
// one rename, so a kill at any moment leaves the old file, or the new one,
// and at most a name that the next run removes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  ~NewFile();  // discards a file not installed

  // Makes the file in the folder dir (a descriptor that must stay open
  // until Install) for the name `name` there. False with errno set.
  bool Create(int dir, std::string_view name);
  int fd() const { return fd_; }
  // Once its bytes are written and synced: gives it the name, replacing
  // what is there in one step, syncs the folder and closes the file. False
  // with errno set; the file is then gone, and the old one as it was.
  bool Install();
  // The same, but never over a file that is there: false with EEXIST when
  // the name is taken.
  bool InstallNew();
  // Removes the file and closes it.
  void Discard();

 private:
  int LinkAs(const std::string& name) const;
  bool LinkTemporaryName();
  bool CloseAndSyncFolder();

  int dir_ = -1;
  int fd_ = -1;
  std::string name_;
  std::string temporary_;  // its own name, "" while it has none
};

// Removes the names that a NewFile of a process of this machine that no
// longer runs (killed while saving) left in the folder dir.
void RemoveLeftNewFiles(int dir);

}  // namespace platform
