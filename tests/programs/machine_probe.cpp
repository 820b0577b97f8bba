// A small program for the emulated PC, driven by headless scripts in the
// end-to-end tests (it is not the reader). It writes through the console and
// straight into text memory, then logs every key byte and every mouse
// button press it sees, one line each through the console:
//   "key 97"          an ordinary key: its byte
//   "key 0 96"        an extended key: 0, then its scan code
//   "left 3,2 1"      left button pressed on column 3, row 2, read as down
//                     1 time before it read as up ("right ..." likewise)
// Key 'g' shows a mode-13h picture, key 't' returns to text mode.
//
//   machine_probe --script=FILE [--adapter=mono]
#include <cstdio>
#include <cstring>
#include <string>

#include "frontends/frontends.h"
#include "platform/bios_video.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"

namespace {

using namespace platform;

uint16_t text_segment = kColourTextSegment;

void Log(const std::string& line) {
  ConsoleWriteLine(line);
}

void PutCell(int row, int column, uint8_t code, uint8_t attr) {
  uint16_t at = static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
  PokeByte(text_segment, at, code);
  PokeByte(text_segment, static_cast<uint16_t>(at + 1), attr);
}

// Row 1 through the console, row 2 straight into text memory.
void DrawTextScreen() {
  SetVideoMode(kTextMode);
  ConsoleSetColours(14, 1);
  ConsoleWrite(
      "Console \x8F"
      "ll\x01");
  struct Cell {
    uint8_t code, attr;
  } cells[] = {{'D', 0x4F},  {0x00, 0x07}, {0x8D, 0x1E}, {0xDB, 0x8C},
               {0xC4, 0x0A}, {0xC4, 0x0A}, {0xFF, 0x70}, {'!', 0x01}};
  int column = 1;
  for (const Cell& cell : cells) PutCell(2, column++, cell.code, cell.attr);
  ConsoleSetColours(7, 0);
  ConsoleGotoXY(1, 4);
}

// Left half DAC colour 1 (red), right half colour 2 (blue), a green dot in
// the middle (colour 3).
void DrawPicture() {
  SetVideoMode(kGraphicsMode);
  uint8_t* pixels = SegmentMemory(kVgaSegment);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = x < 160 ? 1 : 2;
  }
  pixels[100 * 320 + 160] = 3;
  const uint8_t palette[] = {63, 0, 0, 0, 0, 63, 0, 42, 0};
  PortWrite(kDacWriteIndexPort, 1);
  for (uint8_t component : palette) PortWrite(kDacDataPort, component);
}

void TakeKey() {
  uint8_t byte = ReadKey();
  if (byte == 0) {
    Log("key 0 " + std::to_string(ReadKey()));
    return;
  }
  Log("key " + std::to_string(byte));
  if (byte == 'g') DrawPicture();
  if (byte == 't') DrawTextScreen();
}

struct ButtonWatch {
  const char* name;
  MouseRead read;
  uint8_t mask;
  int down_reads = 0;
  uint16_t x = 0, y = 0;

  void Poll() {
    MouseRegisters state = MouseInterrupt(3, read);
    if (state.bx & mask) {
      if (down_reads++ == 0) x = state.cx, y = state.dx;
      return;
    }
    if (down_reads == 0) return;
    Log(std::string(name) + " " + std::to_string(x / 8 + 1) + "," + std::to_string(y / 8 + 1) +
        " " + std::to_string(down_reads));
    down_reads = 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  FrontendOptions frontend_options;
  MachineOptions machine_options;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--script=", 9) == 0) {
      frontend_options.script = argv[i] + 9;
    } else if (std::strcmp(argv[i], "--adapter=mono") == 0) {
      machine_options.adapter = Adapter::Monochrome;
      text_segment = kMonoTextSegment;
    } else {
      std::fprintf(stderr, "machine_probe: unknown argument '%s'\n", argv[i]);
      return 2;
    }
  }
  std::string error;
  std::unique_ptr<Frontend> frontend = MakeHeadlessFrontend(frontend_options, error);
  if (!frontend) {
    std::fprintf(stderr, "machine_probe: %s\n", error.c_str());
    return 2;
  }
  StartMachine(machine_options, std::move(frontend));
  DrawTextScreen();
  MouseInterrupt(0);
  MouseInterrupt(1);
  ButtonWatch left{"left", MouseRead::LeftButton, 1};
  ButtonWatch right{"right", MouseRead::RightButton, 2};
  // Polls until the script ends: its quit request ends the process.
  while (true) {
    if (KeyPressed()) TakeKey();
    left.Poll();
    right.Poll();
  }
}
