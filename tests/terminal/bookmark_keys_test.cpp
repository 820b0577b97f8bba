// Every bookmark can be set and opened in every terminal we name, with its
// default key bindings: what each sends for the bookmark keys, less what it
// keeps for itself, read by the decoder as the reader reads keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/types.h"
#include "terminal/key_decoder.h"

namespace platform::terminal {
namespace {

// The xterm forms (xterm, VTE, kitty, mlterm, st, and tmux and screen
// inside them): F1-F4 as CSI 1 ; m P-S, F5-F10 as CSI n ; m ~.
std::string XtermKey(int f, int modifier) {
  static const char* kTilde[] = {"15", "17", "18", "19", "20", "21"};
  std::string m = modifier > 1 ? ";" + std::to_string(modifier) : "";
  if (f <= 4) return "\x1b[1" + m + std::string(1, static_cast<char>('P' + f - 1));
  return "\x1b[" + std::string(kTilde[f - 5]) + m + "~";
}

// rxvt-unicode: Ctrl-Fn as CSI n ^, Shift-F1/F2 the same as F11/F12 and
// Shift-F3.. as F13..F20, Alt as an Esc before the key.
std::string RxvtKey(int f, char modifier) {
  static const int kNumber[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
  static const int kShifted[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  if (modifier == 'c') return "\x1b[" + std::to_string(kNumber[f - 1]) + "^";
  if (modifier == 's') return "\x1b[" + std::to_string(kShifted[f - 1]) + "~";
  return "\x1b\x1b[" + std::to_string(kNumber[f - 1]) + "~";
}

struct Terminal {
  const char* name;
  bool rxvt;
  std::set<std::string> taken;  // "C-F1", "S-F10", "M-F4", "F10": kept by the terminal
};

uint8_t ScanOf(const std::string& bytes, uint8_t& ascii) {
  KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  TermInput input;
  if (!decoder.Next(input, 1000)) return 0;
  TermInput more;
  if (decoder.Next(more, 1000)) return 0;  // two keys: no bookmark key
  ascii = input.ascii;
  return input.scan;
}

TEST(BookmarkKeys, EverySlotCanBeSetAndOpenedInEveryTerminal) {
  const std::vector<Terminal> terminals = {
      {"xterm", false, {}},
      {"GNOME Terminal (VTE)", false, {"S-F10", "F1", "F10", "F11"}},
      {"xfce4-terminal (VTE)", false, {"S-F10", "F1", "F10", "F11"}},
      {"mlterm", false, {"C-F1", "C-F2", "C-F3", "C-F4", "S-F1", "S-F2"}},
      {"kitty", false, {}},
      {"st", false, {}},
      {"rxvt-unicode", true, {}},
      {"tmux, screen (in any of these)", false, {}},
  };
  for (const Terminal& terminal : terminals) {
    for (int slot = 1; slot <= 10; ++slot) {
      std::string f = "F" + std::to_string(slot);
      std::vector<std::pair<std::string, std::string>> keys = {
          {"C-" + f, terminal.rxvt ? RxvtKey(slot, 'c') : XtermKey(slot, 5)},
          {"S-" + f, terminal.rxvt ? RxvtKey(slot, 's') : XtermKey(slot, 2)},
          {"M-" + f, terminal.rxvt ? RxvtKey(slot, 'a') : XtermKey(slot, 3)},
          {"Esc " + f, "\x1b" + (terminal.rxvt ? RxvtKey(slot, 'a').substr(1) : XtermKey(slot, 1))},
          {"digit", std::string(1, static_cast<char>('0' + slot % 10))},
      };
      bool sets = false, opens = false, digit_sets = false, digit_opens = false;
      for (const auto& [name, bytes] : keys) {
        std::string pressed = name.starts_with("Esc ") ? name.substr(4) : name;
        if (terminal.taken.count(pressed)) continue;
        uint8_t ascii = 0;
        uint8_t scan = ScanOf(bytes, ascii);
        bool digit = name == "digit";
        bool set =
            digit ? BookmarkDigitSlot(ascii) == slot : ascii == 0 && BookmarkSetSlot(scan) == slot;
        bool open =
            digit ? BookmarkDigitSlot(ascii) == slot : ascii == 0 && BookmarkJumpSlot(scan) == slot;
        (digit ? digit_sets : sets) |= set;
        (digit ? digit_opens : opens) |= open;
      }
      EXPECT_TRUE(sets || digit_sets) << terminal.name << ": bookmark " << slot << " set";
      EXPECT_TRUE(opens || digit_opens) << terminal.name << ": bookmark " << slot << " opened";
      // The digits work everywhere: no terminal keeps them.
      EXPECT_TRUE(digit_sets && digit_opens) << terminal.name << ": digit " << slot % 10;
    }
  }
}

}  // namespace
}  // namespace platform::terminal
