/*
 * Decodes a PCX picture from a file descriptor into pixels and a palette, and turns such a picture
 * into PNG bytes in memory. DecodePcxFd feeds the decoder chunk by chunk until its rows are done,
 * then gives the unused rest of the last chunk and, through ReadTail, the end of the file to one
 * PaletteTail, from which the palette is taken. These bytes must arrive in file order, since the
 * last ones count. EncodePalettePng needs a filled picture and lets libpng write through
 * AppendToString into the caller's string.
 */
#include "picture_file.h"

#include <png.h>
#include <unistd.h>

#include <cstdint>

#include "file_bytes.h"

namespace tool {
namespace {

// The remainder behind the pixel data: only its last 768 bytes count.
bool ReadTail(int fd, PaletteTail& tail, char* chunk) {
  // On a pipe lseek fails, end is -1 and the loop below streams everything. In a file, finding the
  // end has moved the position, so it must be set again: from 10,000 with the end at 50,000 it
  // goes to 49,232, but with the end at 10,300 back to 10,000.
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

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool EncodePalettePng(const PcxPicture& picture, std::string& out) {
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer.png) return false;
  writer.info = png_create_info_struct(writer.png);
  // A libpng error in a later call jumps back to this line and returns false; out may then hold
  // the beginning of a PNG.
  if (!writer.info || setjmp(png_jmpbuf(writer.png))) return false;
  png_set_write_fn(writer.png, &out, AppendToString, nullptr);
  png_set_IHDR(writer.png, writer.info, ScreenWidth, ScreenRows, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette pictures gain nothing from row filters; leaving them out is
  // both smaller and quicker.
  png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Deflate is most of the command's time; level 4 takes a quarter less of
  // it than the default for files some 4% larger.
  png_set_compression_level(writer.png, 4);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {picture.Palette[i * 3], picture.Palette[i * 3 + 1], picture.Palette[i * 3 + 2]};
  }
  png_set_PLTE(writer.png, writer.info, colours, 256);
  png_write_info(writer.png, writer.info);
  for (int y = 0; y < ScreenRows; ++y) {
    png_write_row(writer.png, const_cast<png_bytep>(picture.Pixels + y * ScreenWidth));
  }
  png_write_end(writer.png, nullptr);
  return true;
}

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
    // Reached when the file's length is a multiple of the chunk size; length and position still
    // describe the chunk before.
    if (got == 0) break;
    // True for the first chunk alone, as total is larger than got from the second one on.
    if (total == got) header.assign(chunk, PcxHeaderBytes);
    length = got;
    position = DecodePcxChunk(decoder, reinterpret_cast<const uint8_t*>(chunk),
                              static_cast<uint16_t>(length));
    if (length < sizeof chunk) break;  // the end of the file
  }
  PaletteTail tail;
  AppendToTail(tail, reinterpret_cast<const uint8_t*>(chunk) + position, length - position);
  // If rows are still missing, the loop stopped at the end of the file and there is nothing more
  // to read.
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
