// A zip archive written in one pass, as reproducible as its input: entries
// in the order they are added, every one with the same time, no extra
// fields, no timestamps or permissions of the machine. Enough for an EPUB
// (its "mimetype" entry first and stored), not a general zip library: no
// zip64, so at most 65,535 entries and 4 GiB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_bytes.h"

namespace tool {

// A time as the zip format keeps it (date in the high 16 bits, time in the
// low, two-second steps), read in UTC; times before 1980 or after 2107,
// which it cannot hold, become its first or last second.
uint32_t ZipTime(int64_t unix_seconds);

class ZipWriter {
 public:
  ZipWriter(OutputFile& out, uint32_t zip_time) : out_(out), time_(zip_time) {}

  // An entry of these bytes, deflated (zlib) or stored as they are. The
  // name is ASCII with '/' between folders.
  bool Add(std::string_view name, std::string_view bytes, bool deflate);
  // The central directory; nothing can be added after it.
  bool Finish();
  const std::string& error() const { return error_; }

 private:
  struct Entry {
    std::string name;
    uint16_t method;
    uint32_t crc, compressed, size, offset;
  };
  bool Put(std::string_view bytes);
  bool Fail(const std::string& why);

  OutputFile& out_;
  uint32_t time_;
  uint64_t offset_ = 0;
  std::vector<Entry> entries_;
  std::string error_;
};

}  // namespace tool
