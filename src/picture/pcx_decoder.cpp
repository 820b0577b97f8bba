/*
 * Unpacks run-length coded rows into a screen buffer and takes the palette from the end of the
 * file. The decoder keeps row, column and unfinished run between chunks, so a run or a row may
 * straddle them. DecodePcxFile feeds it chunk by chunk until the rows are done or the data ends,
 * then passes what was left unread to the PaletteTail.
 */
#include "picture/pcx_decoder.h"

#include <algorithm>
#include <cstring>

namespace {

// Row and Column count from 1. Clearing the buffer leaves zeros to the right of a line shorter
// than the screen.
void FlushRow(PcxDecoder& decoder) {
  std::memcpy(decoder.Screen + (decoder.Row - 1) * ScreenWidth, decoder.RowBuffer, ScreenWidth);
  ++decoder.Row;
  decoder.Column = 1;
  std::memset(decoder.RowBuffer, 0, ScreenWidth);
}

// Writes count copies of value at Column. A line wider than the screen
// keeps counting columns, but its pixels beyond 320 go nowhere.
void PutPixels(PcxDecoder& decoder, uint8_t value, uint32_t count) {
  if (decoder.Column <= ScreenWidth) {
    // At column 319 a count of 5 writes 2 pixels, yet Column moves on to 324, so the row end is
    // still found by LineLength.
    uint32_t visible = std::min<uint32_t>(count, ScreenWidth + 1 - decoder.Column);
    std::memset(decoder.RowBuffer + decoder.Column - 1, value, visible);
  }
  decoder.Column += count;
}

bool RowComplete(const PcxDecoder& decoder) {
  return decoder.Column > decoder.LineLength;
}

// Copies of a run that fit before the row ends. With a line length of 0
// every byte ends a row, so one copy always fits.
uint32_t RoomInRow(const PcxDecoder& decoder) {
  if (decoder.Column > decoder.LineLength) return 1;
  return decoder.LineLength + 1 - decoder.Column;
}

}  // namespace

void StartPcxDecoder(PcxDecoder& decoder, uint8_t* screen) {
  decoder = PcxDecoder{};
  decoder.Screen = screen;
}

// Returns how many bytes were used; fewer than length means the rows are done and the rest belongs
// to the tail. The first chunk must hold the whole header: a shorter one is swallowed, and the
// next is read as pixel data.
uint16_t DecodePcxChunk(PcxDecoder& decoder, const uint8_t* chunk, uint16_t length) {
  uint16_t position = 0;
  if (!decoder.HeaderSkipped) {
    decoder.HeaderSkipped = true;
    if (length < PcxHeaderBytes) return length;
    decoder.LineLength =
        static_cast<uint16_t>(chunk[PcxLineLengthOffset] | chunk[PcxLineLengthOffset + 1] << 8);
    position = PcxHeaderBytes;
  }
  while (position < length && !PcxRowsDone(decoder)) {
    uint8_t byte = chunk[position];
    if (decoder.RunCount > 0) {
      // A run goes on across the row end: the row is written out between
      // two copies. The byte is only used up when the run is.
      uint32_t copies = std::min<uint32_t>(decoder.RunCount, RoomInRow(decoder));
      PutPixels(decoder, byte, copies);
      decoder.RunCount = static_cast<uint16_t>(decoder.RunCount - copies);
      if (decoder.RunCount == 0) ++position;
    } else {
      ++position;
      // A byte equal to the flag is a plain pixel, so a run count is at least 1. The run's value
      // is the next byte, perhaps in the next chunk.
      if (byte > PcxRunFlag) {
        decoder.RunCount = byte - PcxRunFlag;
      } else {
        PutPixels(decoder, byte, 1);
      }
    }
    if (RowComplete(decoder)) FlushRow(decoder);
  }
  return position;
}

void AppendToTail(PaletteTail& tail, const uint8_t* bytes, size_t count) {
  tail.RemainderLength += static_cast<uint32_t>(count);
  if (count >= PaletteBytes) {
    std::memcpy(tail.Bytes, bytes + count - PaletteBytes, PaletteBytes);
    tail.Kept = PaletteBytes;
    return;
  }
  // Drops just enough old bytes to make room: with 768 palette bytes, 700 kept and 100 new, the
  // last 668 stay and the tail is full. They may overlap their new place, hence memmove.
  uint16_t keep = std::min<uint16_t>(tail.Kept, static_cast<uint16_t>(PaletteBytes - count));
  std::memmove(tail.Bytes, tail.Bytes + tail.Kept - keep, keep);
  if (count > 0) std::memcpy(tail.Bytes + keep, bytes, count);
  tail.Kept = static_cast<uint16_t>(keep + count);
}

bool TakePalette(const PaletteTail& tail, uint8_t palette[PaletteBytes]) {
  std::memset(palette, 0, PaletteBytes);
  if (tail.RemainderLength == 0) return false;
  // A short tail is aligned to the palette's end, so the missing entries at the front stay zero.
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
  // File order matters here: first the unread part of the last chunk, then the bytes after it. If
  // the data ended before the rows did, both are empty and HasPalette is false.
  AppendToTail(tail, chunk + position, length - position);
  AppendToTail(tail, file + read, size - read);
  picture.HasPalette = TakePalette(tail, picture.Palette);
  picture.LineLength = decoder.LineLength;
  // Counts completed rows; one cut off by the end of the data was never copied to the picture.
  picture.RowsDrawn = static_cast<uint16_t>(decoder.Row - 1);
  return true;
}
