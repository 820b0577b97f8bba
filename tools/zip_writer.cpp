/*
 * Builds a zip archive from front to back, without ever going back in the output. Add writes an
 * entry's header and data at once and remembers its sizes, checksum and offset; Finish turns these
 * into the central directory and the end record, so it has to come after the last Add. All bytes
 * pass through Put, which counts the offset and holds the archive to what 32-bit fields can
 * express. The first error is kept and makes every later Put fail.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>

namespace tool {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr uint64_t kMaxOffset = 0xFFFFFFFFu;

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Zip fields have the low byte first, so 0x04034b50 goes out as 50 4B 03 04.
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Raw deflate (no zlib header), at the best compression: the same bytes
// for the same input and zlib. Written in pieces, so that what it holds is
// what it has made, not a bound as large as the input.
bool Deflate(std::string_view in, std::string& out) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  // The cast loses nothing because Add has already refused input larger than 32 bits can count.
  stream.avail_in = static_cast<uInt>(in.size());
  char piece[65536];
  int result = Z_OK;
  // With Z_FINISH, deflate returns Z_OK as long as it ran out of room in piece and has more to
  // give, and Z_STREAM_END when all is out. Any other result ends the loop as a failure.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(piece);
    stream.avail_out = sizeof piece;
    result = deflate(&stream, Z_FINISH);
    out.append(piece, sizeof piece - stream.avail_out);
  }
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

}  // namespace

uint32_t ZipTime(int64_t unix_seconds) {
  constexpr int64_t kFirst = 315532800;  // 1980-01-01 00:00:00 UTC
  constexpr int64_t kLast = 4354819198;  // 2107-12-31 23:59:58 UTC
  // The format counts years from 1980 in 7 bits, so times outside 1980..2107 are moved to the
  // nearest end.
  time_t seconds = static_cast<time_t>(std::min(std::max(unix_seconds, kFirst), kLast));
  tm utc{};
  // UTC, so the result does not depend on the time zone of the machine.
  gmtime_r(&seconds, &utc);
  // tm_year counts from 1900 and tm_mon from 0. 1980-01-01 gives 0 << 9 | 1 << 5 | 1 = 0x21, and
  // at midnight the whole result is 0x00210000. Seconds are stored halved, so an odd one is
  // rounded down.
  uint32_t date =
      static_cast<uint32_t>((utc.tm_year - 80) << 9 | (utc.tm_mon + 1) << 5 | utc.tm_mday);
  uint32_t time = static_cast<uint32_t>(utc.tm_hour << 11 | utc.tm_min << 5 | utc.tm_sec / 2);
  return date << 16 | time;
}

// Keeps the first reason, as later failures only follow from it. Returns false so that callers can
// return its result directly.
bool ZipWriter::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  return false;
}

bool ZipWriter::Put(std::string_view bytes) {
  if (!error_.empty()) return false;
  // Tested before writing, so offset_ never passes 0xFFFFFFFF and fits the 32-bit offset fields.
  if (offset_ + bytes.size() > kMaxOffset) return Fail("larger than a zip file can be (4 GiB)");
  if (!out_.Write(bytes)) return Fail(out_.error());
  offset_ += bytes.size();
  return true;
}

bool ZipWriter::Add(std::string_view name, std::string_view bytes, bool deflate) {
  // The end record counts entries in 16 bits.
  if (entries_.size() == 0xFFFF) return Fail("more entries than a zip file can hold");
  if (bytes.size() > kMaxOffset) return Fail(std::string(name) + " is larger than 4 GiB");
  std::string packed;
  if (deflate && !Deflate(bytes, packed)) return Fail("cannot compress " + std::string(name));
  std::string_view data = deflate ? std::string_view(packed) : bytes;
  // The checksum is over the uncompressed bytes, whatever the method. The offset is taken before
  // the header is written, since the directory must point at the header.
  Entry entry{std::string(name),
              deflate ? kDeflated : kStored,
              static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                          static_cast<uInt>(bytes.size()))),
              static_cast<uint32_t>(data.size()),
              static_cast<uint32_t>(bytes.size()),
              static_cast<uint32_t>(offset_)};
  std::string header;
  Put32(header, kLocalHeader);
  Put16(header, deflate ? 20 : 10);  // the version needed to extract
  Put16(header, 0);                  // no flags: sizes are in the header
  Put16(header, entry.method);
  Put32(header, time_);
  Put32(header, entry.crc);
  Put32(header, entry.compressed);
  Put32(header, entry.size);
  Put16(header, static_cast<uint32_t>(entry.name.size()));
  Put16(header, 0);  // no extra field
  header += entry.name;
  if (!Put(header) || !Put(data)) return false;
  // Remembered only once header and data are both written, so the directory never lists an entry
  // that failed.
  entries_.push_back(std::move(entry));
  return true;
}

bool ZipWriter::Finish() {
  std::string directory;
  for (const Entry& entry : entries_) {
    Put32(directory, kCentralHeader);
    Put16(directory, 20);  // made by: MS-DOS attributes, version 2.0
    Put16(directory, entry.method == kDeflated ? 20 : 10);
    Put16(directory, 0);
    Put16(directory, entry.method);
    Put32(directory, time_);
    Put32(directory, entry.crc);
    Put32(directory, entry.compressed);
    Put32(directory, entry.size);
    Put16(directory, static_cast<uint32_t>(entry.name.size()));
    Put16(directory, 0);  // extra field
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, entry.offset);
    directory += entry.name;
  }
  // Taken before the directory is written, because Put moves offset_ on.
  uint64_t start = offset_;
  std::string end;
  Put32(end, kEndOfDirectory);
  Put16(end, 0);
  Put16(end, 0);
  // The count appears twice, for this disk and for the whole archive, which are the same in an
  // archive of one part.
  Put16(end, static_cast<uint32_t>(entries_.size()));
  Put16(end, static_cast<uint32_t>(entries_.size()));
  Put32(end, static_cast<uint32_t>(directory.size()));
  Put32(end, static_cast<uint32_t>(start));
  Put16(end, 0);  // comment
  return Put(directory) && Put(end);
}

}  // namespace tool
