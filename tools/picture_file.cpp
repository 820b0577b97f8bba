#include "picture_file.h"

#include <unistd.h>

#include <cstdint>

#include "file_bytes.h"

namespace tool {
namespace {

// The remainder behind the pixel data: only its last 768 bytes count.
bool ReadTail(int fd, PaletteTail& tail, char* chunk) {
  off_t here = lseek(fd, 0, SEEK_CUR);
  off_t end = here < 0 ? -1 : lseek(fd, 0, SEEK_END);
  if (end >= 0 && lseek(fd, end - here > PaletteBytes ? end - PaletteBytes : here, SEEK_SET) < 0) {
    return false;
  }
  for (;;) {
    size_t got = 0;
    if (!ReadSome(fd, chunk, PcxChunkBytes, got)) return false;
    if (got == 0) return true;
    AppendToTail(tail, reinterpret_cast<const uint8_t*>(chunk), got);
  }
}

}  // namespace

bool DecodePcxFd(int fd, PcxPicture& picture, std::string& header, bool& too_short,
                 std::string& error) {
  picture = PcxPicture{};
  too_short = false;
  PcxDecoder decoder;
  StartPcxDecoder(decoder, picture.Pixels);
  char chunk[PcxChunkBytes];
  size_t length = 0, total = 0;
  uint16_t position = 0;
  while (!PcxRowsDone(decoder)) {
    size_t got = 0;
    if (!ReadSome(fd, chunk, sizeof chunk, got)) {
      error = "read error";
      return false;
    }
    total += got;
    if (total < PcxHeaderBytes) {
      too_short = true;
      return false;
    }
    if (got == 0) break;
    if (total == got) header.assign(chunk, PcxHeaderBytes);
    length = got;
    position = DecodePcxChunk(decoder, reinterpret_cast<const uint8_t*>(chunk),
                              static_cast<uint16_t>(length));
    if (length < sizeof chunk) break;  // the end of the file
  }
  PaletteTail tail;
  AppendToTail(tail, reinterpret_cast<const uint8_t*>(chunk) + position, length - position);
  if (PcxRowsDone(decoder) && !ReadTail(fd, tail, chunk)) {
    error = "read error";
    return false;
  }
  picture.HasPalette = TakePalette(tail, picture.Palette);
  picture.LineLength = decoder.LineLength;
  picture.RowsDrawn = static_cast<uint16_t>(decoder.Row - 1);
  return true;
}

}  // namespace tool
