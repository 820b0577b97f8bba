// DOS files with result codes. Every operation leaves a result code (0 =
// success, else a DOS error code) that TakeIoResult() returns and clears.
// Once an operation has failed, later operations do nothing until the code
// has been taken, as a DOS run-time library does.
//
// Paths are DOS paths ("DAT\BEVEZET.DAT") resolved inside the issue
// directory: backslash or slash separates names, each name is matched
// without regard to case; an absolute path, a drive letter or ".." is
// refused as file not found (2). The program's own files ("ZARA10.CFG",
// "ZARA10.KJL") resolve in the state directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The new file of a FileCreateNew and the folder it is named in: the
// machine's own.
struct DosNewFile;

constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kNotSameDevice = 17;
constexpr uint16_t kReadFault = 30;
constexpr uint16_t kWriteFault = 29;
constexpr uint16_t kDiskReadError = 100;  // the run-time library's "disk read error"
constexpr uint16_t kDiskFull = 101;       // the run-time library's "disk write error"
constexpr uint16_t kFileNotOpen = 103;
constexpr uint16_t kFileNotOpenForInput = 104;
constexpr uint16_t kFileNotOpenForOutput = 105;
constexpr uint16_t kDeviceWriteFault = 160;

uint16_t TakeIoResult();

// An untyped file of single bytes. A file still open when it goes out of
// scope is closed (without a result code: nobody is left to take it).
struct DosFile {
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  int fd = -1;
  bool writing = false;
  std::string host_path;  // resolved path, for reports
  // A file made by FileCreateNew (fd is its descriptor), owned here.
  DosNewFile* fresh = nullptr;
  bool is_new = false;
};

void FileOpen(DosFile& file, std::string_view dos_path);    // for reading
void FileCreate(DosFile& file, std::string_view dos_path);  // empties an existing file
// Returns the number of bytes read; fewer than asked for at the end of the file.
uint32_t FileRead(DosFile& file, void* buffer, uint32_t count);
uint32_t FileWrite(DosFile& file, const void* buffer, uint32_t count);
int32_t FileSize(DosFile& file);
bool FileEof(DosFile& file);
// Skips ahead so that at most count bytes remain to be read: what a format
// keeps in its last bytes is reached without reading through the rest.
void FileSkipToLast(DosFile& file, uint32_t count);
// Makes what was written reach the disk before a rename shows it (DOS's
// "commit file").
void FileCommit(DosFile& file);
void FileClose(DosFile& file);
// Replaces to_dos_path by from_dos_path atomically (both in the same
// directory), the folder's new entry made durable too. A file at
// to_dos_path that may not be written is left alone (5).
void FileRename(std::string_view from_dos_path, std::string_view to_dos_path);
void FileErase(std::string_view dos_path);

// A file for a save that replaces dos_path: written and committed as any
// file, but seen by no other program (it has no name yet, or one of its
// own) until FileInstall gives it dos_path's name in one step, replacing
// what is there, and makes the folder durable. Two programs saving the
// same file at once never meet in a temporary file; closed without
// FileInstall, or when the program is killed, the new file is gone.
void FileCreateNew(DosFile& file, std::string_view dos_path);
// Closes the new file and names it. A file there that may not be written
// is left alone (5), as creating it would be refused.
void FileInstall(DosFile& file);
// The same, but never over a file that is there (5 when the name is taken).
void FileInstallNew(DosFile& file);
// Renames as DOS does: never over an existing file (5), and, as replacing
// it, never a file that may not be written (5). Durable.
void FileRenameNew(std::string_view from_dos_path, std::string_view to_dos_path);

// What tells one version of a file from another: which file it is, its
// size and when it last changed. Two stamps are the same only when nobody
// wrote or replaced the file in between.
struct FileStamp {
  bool exists = false;  // a regular file is there
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp FileStampOf(const DosFile& file);        // of an open file
FileStamp FileStampAt(std::string_view dos_path);  // of what is at the path now, unopened
// FileStampAt of each of dos_paths, names in one folder, looked up together:
// a folder of many names is read once, not once a name.
std::vector<FileStamp> FileStampsAt(const std::vector<std::string>& dos_paths);

// Takes turns with other programs that save in the folder of dos_path, so
// that one's read, merge and save of a shared file is not crossed by
// another's: holds the folder's lock until FileEndTurn. Waits as long as
// another program holds it, saying so on standard error after a second;
// a quit asked for meanwhile is taken only once the turn has ended. No
// result code.
enum class Turn : uint8_t {
  Taken,          // the lock is held
  NoLocks,        // the file system has none: nobody can be waited for
  HolderStopped,  // the holder has been stopped (SIGSTOP) for seconds
  GivenUp,        // a quit was asked for while waiting
};
Turn FileTakeTurn(std::string_view dos_path);
void FileEndTurn();

// The host path a DOS path resolves to, or "" when it is refused.
std::string ResolveDosPath(std::string_view dos_path);

}  // namespace platform
