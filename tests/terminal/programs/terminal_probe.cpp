// A small program that drives the terminal frontend directly, without the
// emulated PC: it shows a screen of every code and attribute, logs each
// event it receives, and reacts to a few keys. The tmux tests run it.
//
//   terminal_probe --log=FILE [--mono] [--picture] [--graphics=MODE]
//   keys: q quits, c crashes (SIGSEGV), g shows a picture, t back to text,
//   m toggles the monochrome adapter, b rings the bell.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/terminal_frontend.h"

namespace {

// The handler only sets this flag, which is all that is needed to end the main loop and let main
// return normally.
volatile sig_atomic_t quit_requested = 0;
void OnQuit(int) {
  quit_requested = 1;
}

// The display state points into these buffers, so a change to them needs only another Present to
// be shown.
std::array<uint8_t, platform::kTextScreenBytes> text{};
std::vector<uint8_t> pixels(platform::kVgaPixelBytes), dac(platform::kDacBytes);

// Row and column count from 1, and text past column 80 is cut off. Row 25, column 1 is byte (24 *
// 80 + 0) * 2 = 3840: the character, with its attribute in the next byte.
void Put(int row, int column, const std::string& bytes, uint8_t attribute) {
  for (size_t i = 0; i < bytes.size() && column + static_cast<int>(i) <= 80; ++i) {
    size_t at = ((row - 1) * 80 + column - 1 + i) * 2;
    text[at] = static_cast<uint8_t>(bytes[i]);
    text[at + 1] = attribute;
  }
}

// Rows 1-8: the 256 codes, 32 to a row, each in attribute 07h. Rows 10-17:
// the 128 attributes without blink and some with, on the letter 'A'.
void FillScreen() {
  for (int code = 0; code < 256; ++code) {
    // Code 33 goes to row 1, column 1 counted from 0: byte (80 + 1) * 2 = 162.
    size_t at = ((code / 32) * 80 + (code % 32)) * 2;
    text[at] = static_cast<uint8_t>(code);
    text[at + 1] = 0x07;
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    size_t at = ((9 + attribute / 32) * 80 + (attribute % 32)) * 2;
    text[at] = 'A';
    text[at + 1] = static_cast<uint8_t>(attribute);
  }
}

// The pixels are the same at every step; only the palette is scaled, from black at 0 to full
// strength at 16.
void FillPicture(int step) {
  for (int y = 0; y < 200; ++y) {
    // Spreads 256 colour indexes over 320 columns: x = 160 gives 128 and x = 319 gives 255.
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<uint8_t>((x * 256) / 320);
  }
  for (int i = 0; i < 256; ++i) {
    // Components stay within 0 to 63. Entry 255 has red 63 at step 16 and 63 * 8 / 16 = 31 at step
    // 8.
    dac[i * 3] = static_cast<uint8_t>((i / 4) * step / 16);
    dac[i * 3 + 1] = static_cast<uint8_t>((63 - i / 4) * step / 16);
    dac[i * 3 + 2] = static_cast<uint8_t>(32 * step / 16);
  }
}

}  // namespace

// Returns 2 when the log cannot be opened, 1 when there is no frontend, and 0 after a normal end.
int main(int argc, char** argv) {
  platform::FrontendOptions options;
  std::string log_path = "/dev/null";
  bool graphics = false;
  bool monochrome = false;
  // Unknown arguments are ignored, and the last known --graphics value wins.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--log=", 0) == 0) log_path = arg.substr(6);
    if (arg == "--mono") monochrome = true;
    if (arg == "--picture") graphics = true;
    if (arg == "--graphics=sixel") options.term_graphics = platform::TerminalPictures::Sixel;
    if (arg == "--graphics=kitty") options.term_graphics = platform::TerminalPictures::Kitty;
    if (arg == "--graphics=symbols") options.term_graphics = platform::TerminalPictures::Symbols;
  }
  FILE* log = std::fopen(log_path.c_str(), "w");
  if (log == nullptr) return 2;
  // Line buffering puts each line in the file as it is written, so a test can follow the log while
  // the program runs, and the lines before a crash are kept.
  setvbuf(log, nullptr, _IOLBF, 0);
  signal(SIGTERM, OnQuit);
  signal(SIGHUP, OnQuit);

  std::string error;
  std::unique_ptr<platform::Frontend> frontend = platform::terminal::MakeTerminal(options, error);
  if (!frontend) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 1;
  }
  // Written only once the frontend exists, so a test that finds this line knows that start-up
  // succeeded.
  std::fprintf(log, "pid %d pointer %d\n", static_cast<int>(getpid()),
               frontend->HasPointer() ? 1 : 0);
  FillScreen();
  FillPicture(16);
  platform::DisplayState display;
  display.text_cells = text.data();
  display.vga_pixels = pixels.data();
  display.dac = dac.data();
  display.graphics = graphics;
  display.monochrome_adapter = monochrome;
  display.cursor_row = 20;
  display.cursor_column = 5;
  frontend->Present(display);

  while (!quit_requested) {
    platform::InputEvent event;
    // The wait is limited to a second so that quit_requested is looked at again even when no input
    // comes.
    if (!frontend->WaitEvent(event, 1000)) continue;
    char line[128];
    // A quit event is not logged itself, but "end" still is.
    if (event.kind == platform::InputEvent::Kind::Quit) break;
    if (event.kind == platform::InputEvent::Kind::Mouse) {
      std::snprintf(line, sizeof line, "mouse %u %u %u", event.mouse_x, event.mouse_y,
                    event.buttons);
      // The pointer stays hidden until the first mouse event, then follows each one.
      display.pointer_visible = true;
      display.pointer_x = event.mouse_x;
      display.pointer_y = event.mouse_y;
    } else {
      // Both codes are decimal: 'x' is logged as "key 120 45".
      std::snprintf(line, sizeof line, "key %u %u%s", event.ascii, event.scan,
                    event.ctrl_break ? " break" : "");
    }
    std::fprintf(log, "%s%s\n", line, event.more ? " more" : "");
    // Blanks the row first, or a short line would leave the tail of a longer one behind it.
    Put(25, 1, std::string(80, ' '), 0x07);
    Put(25, 1, line, 0x1E);
    // Keys with no character, whose ascii is 0, are logged and shown but trigger nothing.
    if (event.kind == platform::InputEvent::Kind::Key && event.ascii != 0) {
      switch (event.ascii) {
        case 'q':
          // This break leaves only the switch, so the screen is presented once more before the
          // loop ends.
          quit_requested = 1;
          break;
        case 'c':
          raise(SIGSEGV);
          break;
        case 'b':
          frontend->Bell();
          break;
        case 'g':
          display.graphics = true;
          break;
        case 't':
          display.graphics = false;
          break;
        case 'm':
          display.monochrome_adapter = !display.monochrome_adapter;
          break;
        case 'f':
          display.graphics = true;
          // Fades in from black over 17 frames, 17 * 14 ms or about 0.24 s in pauses. No event is
          // taken meanwhile, and the palette ends at full strength.
          for (int step = 0; step <= 16; ++step) {
            FillPicture(step);
            frontend->Present(display);
            usleep(14000);
          }
          break;
      }
    }
    frontend->Present(display);
  }
  // Written while the frontend still exists; it is destroyed when main returns, after this line.
  std::fprintf(log, "end\n");
  return 0;
}
