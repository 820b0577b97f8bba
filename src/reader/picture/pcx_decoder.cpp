#include "picture/pcx_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The decoder's state in locals while a chunk is decoded: the row buffer
// is written a byte at a time, and bytes may alias anything, so state kept
// in the struct would be reloaded after every pixel.
struct Cursor {
  uint8_t* screen;
  uint8_t* row_buffer;
  uint32_t line_length;
  uint32_t column;
  uint16_t row;
  uint16_t run_count;

  bool RowComplete() const { return column > line_length; }
  void FlushRow() {
    std::memcpy(screen + (row - 1) * ScreenWidth, row_buffer, ScreenWidth);
    ++row;
    column = 1;
    std::memset(row_buffer, 0, ScreenWidth);
  }
  // Writes count copies at column. A line wider than the screen keeps
  // counting columns, but its pixels beyond 320 go nowhere.
  void Put(uint8_t value, uint32_t count) {
    if (column <= ScreenWidth) {
      uint32_t visible = std::min<uint32_t>(count, ScreenWidth + 1 - column);
      std::memset(row_buffer + column - 1, value, visible);
    }
    column += count;
  }
  // Copies of a run that fit before the row ends. With a line length of 0
  // every byte ends a row, so one copy always fits.
  uint32_t RoomInRow() const { return RowComplete() ? 1 : line_length + 1 - column; }
};

// Pixels and whole runs that fit in the visible part of the current row:
// the common case, kept tight. Stops at the row's end (or column 320), at a
// run that would cross it, or at a count byte whose value is in the next
// chunk; the caller takes those one byte at a time.
uint16_t TakeWithinRow(Cursor& at, const uint8_t* chunk, uint16_t start, uint16_t length) {
  // Plain size_t counters: 16-bit ones would have to wrap, which keeps the
  // compiler from streamlining the loop.
  const size_t end = length;
  const size_t last = std::min<uint32_t>(at.line_length, ScreenWidth);
  size_t position = start;
  size_t column = at.column;
  uint8_t* out = at.row_buffer;
  while (position < end && column <= last) {
    uint8_t byte = chunk[position];
    if (byte <= PcxRunFlag) {
      out[column - 1] = byte;
      ++column;
      ++position;
      continue;
    }
    size_t count = byte - PcxRunFlag;
    if (position + 1 >= end || column + count - 1 > last) break;
    uint8_t value = chunk[position + 1];
    if (count == 1) {
      out[column - 1] = value;  // a pixel of C0h or above, escaped
    } else {
      std::memset(out + column - 1, value, count);
    }
    column += count;
    position += 2;
  }
  at.column = static_cast<uint32_t>(column);
  return static_cast<uint16_t>(position);
}

}  // namespace

void StartPcxDecoder(PcxDecoder& decoder, uint8_t* screen) {
  decoder = PcxDecoder{};
  decoder.Screen = screen;
}

uint16_t DecodePcxChunk(PcxDecoder& decoder, const uint8_t* chunk, uint16_t length) {
  uint16_t position = 0;
  if (!decoder.HeaderSkipped) {
    decoder.HeaderSkipped = true;
    if (length < PcxHeaderBytes) return length;
    decoder.LineLength =
        static_cast<uint16_t>(chunk[PcxLineLengthOffset] | chunk[PcxLineLengthOffset + 1] << 8);
    position = PcxHeaderBytes;
  }
  Cursor at{decoder.Screen, decoder.RowBuffer, decoder.LineLength,
            decoder.Column, decoder.Row,       decoder.RunCount};
  while (position < length && at.row <= ScreenRows) {
    if (at.run_count == 0) {
      uint16_t start = position;
      position = TakeWithinRow(at, chunk, position, length);
      // A row ends only after a byte: a line length of 0 ends one per byte.
      if (position != start && at.RowComplete()) {
        at.FlushRow();
        continue;
      }
      if (position == length) break;
    }
    uint8_t byte = chunk[position];
    if (at.run_count > 0) {
      // A run goes on across the row end: the row is written out between
      // two copies. The byte is only used up when the run is.
      uint32_t copies = std::min<uint32_t>(at.run_count, at.RoomInRow());
      at.Put(byte, copies);
      at.run_count = static_cast<uint16_t>(at.run_count - copies);
      if (at.run_count == 0) ++position;
    } else {
      ++position;
      if (byte > PcxRunFlag) {
        at.run_count = byte - PcxRunFlag;
      } else {
        at.Put(byte, 1);  // a pixel beyond column 320
      }
    }
    if (at.RowComplete()) at.FlushRow();
  }
  decoder.Column = at.column;
  decoder.Row = at.row;
  decoder.RunCount = at.run_count;
  return position;
}

void AppendToTail(PaletteTail& tail, const uint8_t* bytes, size_t count) {
  // Saturating: a remainder of 4 GiB streamed from a pipe must not wrap
  // round to "no remainder".
  uint64_t length = uint64_t{tail.RemainderLength} + count;
  tail.RemainderLength = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
  if (count >= PaletteBytes) {
    std::memcpy(tail.Bytes, bytes + count - PaletteBytes, PaletteBytes);
    tail.Kept = PaletteBytes;
    return;
  }
  uint16_t keep = std::min<uint16_t>(tail.Kept, static_cast<uint16_t>(PaletteBytes - count));
  std::memmove(tail.Bytes, tail.Bytes + tail.Kept - keep, keep);
  if (count > 0) std::memcpy(tail.Bytes + keep, bytes, count);
  tail.Kept = static_cast<uint16_t>(keep + count);
}

bool TakePalette(const PaletteTail& tail, uint8_t palette[PaletteBytes]) {
  std::memset(palette, 0, PaletteBytes);
  if (tail.RemainderLength == 0) return false;
  std::memcpy(palette + PaletteBytes - tail.Kept, tail.Bytes, tail.Kept);
  return true;
}

void MakeGrey(uint8_t palette[PaletteBytes]) {
  for (int entry = 0; entry < 256; ++entry) {
    uint8_t* rgb = palette + entry * 3;
    uint8_t grey = GreyOf(rgb[0], rgb[1], rgb[2]);
    rgb[0] = rgb[1] = rgb[2] = grey;
  }
}

bool DecodePcxFile(const uint8_t* file, size_t size, PcxPicture& picture) {
  picture = PcxPicture{};
  if (size < PcxHeaderBytes) return false;
  PcxDecoder decoder;
  StartPcxDecoder(decoder, picture.Pixels);
  size_t read = 0;
  const uint8_t* chunk = file;
  uint16_t length = 0, position = 0;
  while (read < size && !PcxRowsDone(decoder)) {
    chunk = file + read;
    length = static_cast<uint16_t>(std::min<size_t>(PcxChunkBytes, size - read));
    read += length;
    position = DecodePcxChunk(decoder, chunk, length);
  }
  PaletteTail tail;
  AppendToTail(tail, chunk + position, length - position);
  AppendToTail(tail, file + read, size - read);
  picture.HasPalette = TakePalette(tail, picture.Palette);
  picture.LineLength = decoder.LineLength;
  picture.RowsDrawn = static_cast<uint16_t>(decoder.Row - 1);
  return true;
}
