// A small program for the window tests (it is not the reader): opens the
// window frontend, shows a text screen and prints every input event it is
// given, one line each, until the window is closed:
//   "key 97 0"          a key: its ascii byte and scan code ("break" added
//                       for the Ctrl-Break combination)
//   "mouse 639 199 1"   the pointer in driver units and the buttons held
//   "quit"              the quit request; the program then ends
// Key 'b' also rings the bell.
//
//   window_probe [--scale=N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "window/window_frontend.h"

using platform::InputEvent;

int main(int argc, char** argv) {
  platform::FrontendOptions options;
  options.scale = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--scale=", 8) == 0) options.scale = std::atoi(argv[i] + 8);
  }
  std::string error;
  std::unique_ptr<platform::Frontend> frontend = platform::window::MakeWindow(options, error);
  if (!frontend) {
    std::fprintf(stderr, "window_probe: %s\n", error.c_str());
    return 2;
  }
  std::vector<uint8_t> cells(platform::kTextScreenBytes);
  for (size_t i = 0; i < cells.size(); i += 2) cells[i] = 'x', cells[i + 1] = 0x1E;
  platform::DisplayState display;
  display.text_cells = cells.data();
  frontend->Present(display);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    InputEvent event;
    if (!frontend->WaitEvent(event, 1000)) continue;
    switch (event.kind) {
      case InputEvent::Kind::Key:
        std::printf("key %d %d%s\n", event.ascii, event.scan, event.ctrl_break ? " break" : "");
        if (event.ascii == 'b') frontend->Bell();
        break;
      case InputEvent::Kind::Mouse:
        std::printf("mouse %d %d %d\n", event.mouse_x, event.mouse_y, event.buttons);
        break;
      case InputEvent::Kind::Quit:
        std::printf("quit\n");
        return 0;
      case InputEvent::Kind::None:
        break;
    }
    std::fflush(stdout);
  }
}
