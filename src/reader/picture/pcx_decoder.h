// The PCX decoder of the picture viewer: 8-bit pixels in one plane,
// run-length coded, drawn into mode-13h memory. It works on bytes only, fed
// one chunk of the file at a time as the viewer reads it, so the viewer, the
// tools, the tests and the fuzzer all run the very same code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t PcxChunkBytes = 4096;
constexpr uint16_t PcxHeaderBytes = 128;
constexpr uint16_t PcxLineLengthOffset = 66;  // 16-bit little-endian bytes per line
constexpr uint16_t ScreenWidth = 320;
constexpr uint16_t ScreenRows = 200;
constexpr uint32_t ScreenBytes = uint32_t{ScreenWidth} * ScreenRows;
constexpr uint16_t PaletteBytes = 768;
// A byte above this is a run count: the next byte is written (byte - 192) times.
constexpr uint8_t PcxRunFlag = 192;

struct PcxDecoder {
  uint8_t* Screen = nullptr;  // 64,000 bytes; row r (1-based) at (r - 1) * 320
  bool HeaderSkipped = false;
  uint16_t LineLength = 0;
  // Copies of the current run still to be written; a count byte at the end
  // of one chunk takes its value from the start of the next.
  uint16_t RunCount = 0;
  // 1-based place of the next pixel; wider than the line-length field so
  // that a line of 65,535 bytes cannot wrap it.
  uint32_t Column = 1;
  uint16_t Row = 1;  // 1-based screen row being built; 201 = done
  uint8_t RowBuffer[ScreenWidth] = {};
};

// Ready to decode a new file into screen.
void StartPcxDecoder(PcxDecoder& decoder, uint8_t* screen);

// Decodes one chunk. The first chunk must hold the whole 128-byte header:
// the line length is taken from it and the header is skipped. Returns the
// number of bytes of the chunk taken; decoding stops early once the 200th
// row is written, and the bytes behind the returned place begin the
// remainder of the file.
uint16_t DecodePcxChunk(PcxDecoder& decoder, const uint8_t* chunk, uint16_t length);

inline bool PcxRowsDone(const PcxDecoder& decoder) {
  return decoder.Row > ScreenRows;
}

// The last bytes of the file's remainder (behind the pixel data), at most
// 768 of them: the palette of a picture of the expected kind.
struct PaletteTail {
  uint32_t RemainderLength = 0;  // every byte behind the pixel data, however many
  uint16_t Kept = 0;             // min(RemainderLength, 768)
  uint8_t Bytes[PaletteBytes] = {};
};

void AppendToTail(PaletteTail& tail, const uint8_t* bytes, size_t count);

// The 256 entries of (red, green, blue), 8-bit, in file order: the last 768
// bytes of the remainder. A shorter remainder fills the entries at the end
// and leaves the ones before it black. False when the remainder is empty:
// then there is no palette and the screen stays black.
bool TakePalette(const PaletteTail& tail, uint8_t palette[PaletteBytes]);

// Grey of one entry: the rounded mean, (r + g + b + 1) div 3.
constexpr uint8_t GreyOf(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint8_t>((red + green + blue + 1) / 3);
}
void MakeGrey(uint8_t palette[PaletteBytes]);

// The DAC component for an 8-bit component at fade step 0..16: P x s / 16
// rounded half up, then div 4 (0..63 at step 16).
constexpr uint8_t FadeComponent(uint8_t component, uint8_t step) {
  return static_cast<uint8_t>((component * step + 8) / 64);
}

// A whole picture file decoded as the viewer decodes it: read in chunks of
// 4,096 bytes. False, with nothing decoded, when the file is shorter than
// the header. Used where the bytes are already in memory.
struct PcxPicture {
  uint8_t Pixels[ScreenBytes] = {};
  uint8_t Palette[PaletteBytes] = {};  // 8-bit components
  bool HasPalette = false;
  uint16_t LineLength = 0;
  uint16_t RowsDrawn = 0;
};
bool DecodePcxFile(const uint8_t* file, size_t size, PcxPicture& picture);
