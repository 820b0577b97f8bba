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

namespace platform {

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

// The host path a DOS path resolves to, or "" when it is refused.
std::string ResolveDosPath(std::string_view dos_path);

}  // namespace platform
