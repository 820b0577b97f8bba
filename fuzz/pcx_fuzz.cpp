// Picture files from anywhere, through the viewer's PCX decoder: fed in the
// viewer's 4,096-byte chunks and again in chunks of every small size, both
// must draw what a plain whole-file model of the format draws, and take
// the same palette. The model: the line length at offset 66, pixel data
// from offset 128, a byte above C0h repeats the next one, rows of 320 with
// the pixels past 320 dropped, 200 rows at most, and the palette the last
// 768 bytes behind the pixel data (black where the file holds fewer).
#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz_check.h"
#include "picture/pcx_decoder.h"

namespace {

struct Model {
  uint8_t pixels[ScreenBytes] = {};
  uint8_t palette[PaletteBytes] = {};
  bool has_palette = false;
  uint16_t rows = 0;
};

void Decode(const uint8_t* data, size_t size, Model& model) {
  uint32_t line_length = data[PcxLineLengthOffset] | data[PcxLineLengthOffset + 1] << 8;
  uint8_t row_pixels[ScreenWidth] = {};
  uint32_t row = 1, column = 1, run = 0;
  size_t pos = PcxHeaderBytes;
  auto put = [&](uint8_t value) {
    if (column <= ScreenWidth) row_pixels[column - 1] = value;
    ++column;
  };
  while (pos < size && row <= ScreenRows) {
    uint8_t byte = data[pos];
    if (run > 0) {
      put(byte);
      if (--run == 0) ++pos;
    } else {
      ++pos;
      if (byte > PcxRunFlag) {
        run = byte - PcxRunFlag;
      } else {
        put(byte);
      }
    }
    if (column > line_length) {
      std::memcpy(model.pixels + (row - 1) * ScreenWidth, row_pixels, ScreenWidth);
      std::memset(row_pixels, 0, ScreenWidth);
      ++row;
      column = 1;
    }
  }
  model.rows = static_cast<uint16_t>(row - 1);
  size_t remainder = size - pos;
  model.has_palette = remainder > 0;
  size_t kept = std::min<size_t>(remainder, PaletteBytes);
  std::memcpy(model.palette + PaletteBytes - kept, data + size - kept, kept);
}

// The decoder fed by hand: a first chunk holding the header and `first`
// more bytes, then chunks of 1, 2, ... `cycle` bytes in turn.
void DecodeInPieces(const uint8_t* data, size_t size, size_t first, size_t cycle, uint8_t* screen,
                    PaletteTail& tail, uint16_t& rows) {
  PcxDecoder decoder;
  StartPcxDecoder(decoder, screen);
  size_t read = 0, piece = 0;
  while (read < size && !PcxRowsDone(decoder)) {
    size_t want = read == 0 ? PcxHeaderBytes + first : piece++ % cycle + 1;
    uint16_t length = static_cast<uint16_t>(std::min(want, size - read));
    uint16_t taken = DecodePcxChunk(decoder, data + read, length);
    FUZZ_CHECK(taken <= length);
    FUZZ_CHECK(taken == length || PcxRowsDone(decoder));
    read += length;
    if (PcxRowsDone(decoder)) AppendToTail(tail, data + read - length + taken, length - taken);
  }
  AppendToTail(tail, data + read, size - read);
  rows = static_cast<uint16_t>(decoder.Row - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto picture = std::make_unique<PcxPicture>();
  static auto model = std::make_unique<Model>();
  static auto screen = std::make_unique<uint8_t[]>(ScreenBytes);

  bool decoded = DecodePcxFile(data, size, *picture);
  FUZZ_CHECK(decoded == (size >= PcxHeaderBytes));
  if (!decoded) return 0;
  *model = Model{};
  Decode(data, size, *model);
  FUZZ_CHECK(std::memcmp(picture->Pixels, model->pixels, ScreenBytes) == 0);
  FUZZ_CHECK(picture->RowsDrawn == model->rows);
  FUZZ_CHECK(picture->HasPalette == model->has_palette);
  FUZZ_CHECK(std::memcmp(picture->Palette, model->palette, PaletteBytes) == 0);

  // Where the chunks end must not matter.
  size_t first = data[0] % 8, cycle = data[1] % 64 + 1;
  std::memset(screen.get(), 0xA5, ScreenBytes);  // rows not drawn keep what was there
  PaletteTail tail;
  uint16_t rows = 0;
  DecodeInPieces(data, size, first, cycle, screen.get(), tail, rows);
  FUZZ_CHECK(rows == model->rows);
  size_t drawn = size_t{rows} * ScreenWidth;
  FUZZ_CHECK(std::memcmp(screen.get(), model->pixels, drawn) == 0);
  uint8_t palette[PaletteBytes];
  FUZZ_CHECK(TakePalette(tail, palette) == model->has_palette);
  FUZZ_CHECK(std::memcmp(palette, model->palette, PaletteBytes) == 0);
  return 0;
}
