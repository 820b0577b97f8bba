// The three frontends and how main() makes them.
#pragma once

#include <memory>
#include <string>

#include "platform/frontend.h"

namespace platform {

struct FrontendOptions {
  std::string script;                  // headless: script path, "-" = stdin
  bool monochrome = false;             // --adapter=mono: show attributes as a mono adapter
  int scale = 0;                       // sdl: --scale=N, 0 = automatic
  bool fullscreen = false;             // sdl: --fullscreen
  int cell_width = 9;                  // sdl: 9 (720x400) or 8 (640x400)
  bool four_thirds = false;            // sdl: --aspect=4:3, the frame stretched to 4:3
  std::string term_graphics = "auto";  // term: auto|sixel|kitty|symbols
};

// Each returns null and sets error when the frontend cannot start (a script
// error names its line; no display; not a terminal).
std::unique_ptr<Frontend> MakeHeadlessFrontend(const FrontendOptions& options, std::string& error);
std::unique_ptr<Frontend> MakeTermFrontend(const FrontendOptions& options, std::string& error);
std::unique_ptr<Frontend> MakeSdlFrontend(const FrontendOptions& options, std::string& error);
// The browser page's frontend; only in the WebAssembly build.
std::unique_ptr<Frontend> MakeWebFrontend(const FrontendOptions& options, std::string& error);

}  // namespace platform
