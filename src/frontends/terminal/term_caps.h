// What the terminal can do, from its terminfo entry (TERM).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "glyph_encoding.h"
#include "key_decoder.h"

namespace platform::terminal {

struct TermCaps {
  std::string name;                        // TERM
  std::string enter_screen, leave_screen;  // alternate screen on and off
  std::string keypad_on, keypad_off;       // the keys' sequences as terminfo lists them
  std::string show_cursor = "\x1b[?25h", hide_cursor = "\x1b[?25l";
  int colours = 8;
  bool scroll_region = true;
  bool mouse = false;  // the entry knows mouse reports, or TERM is an xterm
  // The program runs in a GNU screen window (not in a tmux inside one).
  bool inside_screen = false;
  bool inside_tmux = false;
  // The terminal keeps a stack of window titles (xterm's 22 t and 23 t), so
  // that one set can be given back: all but those known to have none.
  bool title_stack = true;
  GlyphEncoding encoding;  // the locale's character set
  std::vector<std::pair<std::string, NamedKey>> keys;
};

// Reads the entry of $TERM. A terminal unknown to terminfo is taken to be
// an ANSI terminal without a mouse; false (with error) only when TERM names
// one that cannot place the cursor.
bool LoadTermCaps(TermCaps& caps, std::string& error);

}  // namespace platform::terminal
