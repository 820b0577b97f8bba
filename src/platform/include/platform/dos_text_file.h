// DOS text files for reading, as the run-time library's text files read
// them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A DOS text file for reading: CR or CR LF ends a line, Ctrl-Z or the
// physical end ends the file. Buffered. Closed when it goes out of scope.
//
// An article is read up to kMaxTextBytes: far beyond anything the viewer can
// show, the rest of a larger file counts as its end, so that no file (a
// sparse terabyte of one endless line) keeps the reader loading. A quit
// asked for while it reads ends the program from here.
constexpr uint32_t kMaxTextBytes = 64u << 20;

struct DosTextFile {
  DosTextFile() = default;
  DosTextFile(const DosTextFile&) = delete;
  DosTextFile& operator=(const DosTextFile&) = delete;
  ~DosTextFile();

  int fd = -1;
  bool open = false;
  bool at_end = true;
  uint8_t buffer[4096] = {};
  uint32_t length = 0, position = 0;
  uint32_t taken = 0;         // bytes read from the file so far
  uint32_t dropped_from = 0;  // where the bytes dropped from the page cache end
};

void TextOpen(DosTextFile& file, std::string_view dos_path);
// Reads the next line into line (up to 255 bytes; the rest of a longer line
// is skipped). At the end of the file, or after a failed open, the line is
// empty.
void TextReadLine(DosTextFile& file, uint8_t* line, uint8_t& length);
// True when no byte remains or the next byte is Ctrl-Z.
bool TextEof(DosTextFile& file);
void TextClose(DosTextFile& file);

}  // namespace platform
