// Draws the mode-13h screen on a terminal through libchafa: real pixels
// (sixel or kitty graphics) where the terminal shows them, otherwise a
// mosaic of Unicode block symbols in true colour or 256 colours.
#pragma once

#include <cstdint>
#include <string>

#include "frontends/frontends.h"
#include "terminal.h"

typedef struct ChafaCanvas ChafaCanvas;
typedef struct ChafaTermInfo ChafaTermInfo;

namespace platform::terminal {

enum class PictureMode : uint8_t { Symbols, Sixel, Kitty };

// What libchafa learnt from the environment (TERM, TERM_PROGRAM, ...).
struct PictureCaps {
  bool sixel = false, kitty = false;
  bool truecolour = false, colours256 = false;
  int terminal_colours = 256;  // what terminfo says
  bool ascii_only = false;     // an 8-bit locale: the mosaic of ASCII and blanks
};
PictureCaps DetectPictureCaps();
// The mode for a --term-graphics choice ("auto", "sixel", "kitty", "symbols").
PictureMode ChoosePictureMode(TerminalPictures choice, const PictureCaps& caps);

// Cells (columns x rows) of the largest 4:3 box that a terminal of this size
// holds, as a VGA monitor shows 320x200; its top-left corner centres it.
struct PictureBox {
  int top = 0, left = 0, columns = 0, rows = 0;
};
PictureBox FitPicture(const TerminalSize& size, PictureMode mode);

class PicturePainter {
 public:
  PicturePainter(PictureMode mode, const PictureCaps& caps);
  ~PicturePainter();
  PicturePainter(const PicturePainter&) = delete;
  PicturePainter& operator=(const PicturePainter&) = delete;

  // A new terminal size: the next Render clears and draws afresh.
  void Resize(const TerminalSize& size);
  // Appends the bytes that show 320x200 palette indices through a DAC of
  // 256 x (r, g, b) 6-bit components.
  void Render(const uint8_t* pixels, const uint8_t* dac, std::string& out);
  // Removes what pictures leave behind (kitty keeps images until deleted).
  void Leave(std::string& out);
  PictureMode mode() const { return mode_; }

 private:
  void MakeCanvas();

  PictureMode mode_;
  PictureCaps caps_;
  TerminalSize size_;
  PictureBox box_;
  ChafaCanvas* canvas_ = nullptr;
  ChafaTermInfo* term_info_ = nullptr;
  bool fresh_ = true;  // nothing drawn since the last clear
  std::string rgb_;    // 320 x 200 x 3
};

}  // namespace platform::terminal
