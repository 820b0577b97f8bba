#include <algorithm>
#include <string>

#include "mouse/mouse.h"
#include "picture/pcx_decoder.h"
#include "picture/picture.h"
#include "picture/vga_ops.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "platform/shown_name.h"

namespace {

constexpr uint8_t FadeSteps = 16;

void SetPaletteBlack() {
  for (int index = 0; index < 256; ++index) SetDacEntry(static_cast<uint8_t>(index), 0, 0, 0);
}

// One step of a fade: right after a retrace starts, all 256 entries at
// step/16 of the palette.
void FadeStep(const uint8_t palette[PaletteBytes], uint8_t step) {
  WaitRetraceStart();
  for (int index = 0; index < 256; ++index) {
    const uint8_t* rgb = palette + index * 3;
    SetDacEntry(static_cast<uint8_t>(index), FadeComponent(rgb[0], step),
                FadeComponent(rgb[1], step), FadeComponent(rgb[2], step));
  }
}

// The result of the last file operation; nonzero when it failed.
bool Failed(uint16_t& error) {
  error = platform::TakeIoResult();
  return error != 0;
}

// After a failure the handle is still given back; a second error from the
// close changes nothing about the first.
bool GiveUp(platform::DosFile& file) {
  platform::FileClose(file);
  platform::TakeIoResult();
  return false;
}

// Reads what lies behind the pixel data, keeping only its last 768 bytes:
// the remainder of a file with more than 200 rows, or with data after its
// palette, can be longer than any buffer of ours. Only those bytes count,
// so the rest is skipped rather than read through.
bool ReadRemainder(platform::DosFile& file, uint8_t* chunk, PaletteTail& tail, uint16_t& error) {
  platform::FileSkipToLast(file, PaletteBytes);
  if (Failed(error)) return false;
  for (;;) {
    bool at_end = platform::FileEof(file);
    if (Failed(error)) return false;
    if (at_end) return true;
    uint32_t length = platform::FileRead(file, chunk, PcxChunkBytes);
    if (Failed(error)) return false;
    if (length == 0) return true;
    AppendToTail(tail, chunk, length);
  }
}

// Decodes the file into mode-13h memory, chunk by chunk, and takes its
// palette. False with a DOS error code when the file cannot be opened or
// read, or is too short to hold the header.
bool ReadPicture(std::string_view path, uint8_t palette[PaletteBytes], bool& has_palette,
                 uint16_t& error) {
  platform::DosFile file;
  platform::FileOpen(file, path);
  if (Failed(error)) return false;
  int32_t size = platform::FileSize(file);
  if (Failed(error)) return GiveUp(file);
  if (size < PcxHeaderBytes) {
    error = platform::kDiskReadError;
    return GiveUp(file);
  }

  uint8_t chunk[PcxChunkBytes];
  PcxDecoder decoder;
  StartPcxDecoder(decoder, platform::SegmentMemory(platform::kVgaSegment));
  int32_t bytes_read = 0;
  uint16_t length = 0, position = 0;
  while (!PcxRowsDone(decoder)) {
    bool at_end = platform::FileEof(file);
    if (Failed(error)) return GiveUp(file);
    if (at_end) break;
    uint32_t wanted = static_cast<uint32_t>(std::max<int32_t>(0, size - bytes_read));
    length = static_cast<uint16_t>(
        platform::FileRead(file, chunk, std::min<uint32_t>(wanted, PcxChunkBytes)));
    if (Failed(error)) return GiveUp(file);
    if (length == 0) break;  // the file changed size under us
    bytes_read += length;
    position = DecodePcxChunk(decoder, chunk, length);
  }

  PaletteTail tail;
  AppendToTail(tail, chunk + position, length - position);
  if (!ReadRemainder(file, chunk, tail, error)) return GiveUp(file);
  platform::FileClose(file);
  if (Failed(error)) return false;
  has_palette = TakePalette(tail, palette);
  return true;
}

// A picture that cannot be shown is skipped with a one-line report; the
// session goes on, so nothing set in it is lost.
void ReportUnreadable(std::string_view path, uint16_t error) {
  platform::ReportError("zara10: " + platform::ShownName(path) + ": runtime error " +
                        std::to_string(error));
}

void WaitForKeyOrClick() {
  for (;;) {
    if (platform::KeyPressed()) return;
    if (MousePresent && MouseLeftDown()) return;
  }
}

// Only what is already in the buffer: a key typed after the picture is
// for the screen that follows.
void EmptyKeyboard() {
  while (platform::KeyBuffered()) platform::ReadKey();
}

}  // namespace

void ShowPicture(const CountedString<255>& file_name, uint8_t in_colour) {
  const CountedString<255> name = file_name;
  SetGraphicsMode();
  SetPaletteBlack();

  uint8_t palette[PaletteBytes] = {};
  bool has_palette = false;
  uint16_t error = 0;
  if (!ReadPicture(name.View(), palette, has_palette, error)) {
    SetTextMode();
    ReportUnreadable(name.View(), error);
    return;
  }
  if (has_palette) {
    if (in_colour == 0) MakeGrey(palette);
    for (uint8_t step = 1; step <= FadeSteps; ++step) FadeStep(palette, step);
  }

  WaitForKeyOrClick();
  EmptyKeyboard();
  // Without a palette every entry is black already and stays so.
  for (int step = FadeSteps - 1; step >= 0; --step) {
    FadeStep(palette, static_cast<uint8_t>(step));
  }
  SetTextMode();
}
