// The four frontends (headless, terminal, window, web) and how main()
// makes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/frontend.h"

namespace platform {

// Which frontend shows the machine (--frontend).
enum class FrontendChoice : uint8_t { Auto, Headless, Terminal, Window };

// How the terminal draws pictures (--term-graphics).
enum class TerminalPictures : uint8_t { Auto, Sixel, Kitty, Symbols };

struct FrontendOptions {
  std::string script;        // headless: script path, "-" = stdin
  int scale = 0;             // window: --scale=N, 0 = automatic
  bool fullscreen = false;   // window: --fullscreen
  int cell_width = 9;        // window: 9 (720x400) or 8 (640x400)
  bool four_thirds = false;  // window: --aspect=4:3, the frame stretched to 4:3
  TerminalPictures term_graphics = TerminalPictures::Auto;
};

// Each returns null and sets error when the frontend cannot start (a script
// error names its line; no display; not a terminal).
std::unique_ptr<Frontend> MakeHeadlessFrontend(const FrontendOptions& options, std::string& error);
std::unique_ptr<Frontend> MakeTerminalFrontend(const FrontendOptions& options, std::string& error);
std::unique_ptr<Frontend> MakeWindowFrontend(const FrontendOptions& options, std::string& error);
// The browser page's frontend; only in the WebAssembly build.
std::unique_ptr<Frontend> MakeWebFrontend(const FrontendOptions& options, std::string& error);

}  // namespace platform
