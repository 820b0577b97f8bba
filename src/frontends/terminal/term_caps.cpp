#include "term_caps.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace platform::terminal {
namespace {

// A string capability of the loaded entry, "" when it has none.
std::string Capability(const char* capname) {
  char* value = tigetstr(const_cast<char*>(capname));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

struct KeyName {
  const char* capname;
  NamedKey key;
};

constexpr KeyName kKeyCaps[] = {
    {"kcuu1", NamedKey::Up},    {"kcud1", NamedKey::Down}, {"kcub1", NamedKey::Left},
    {"kcuf1", NamedKey::Right}, {"khome", NamedKey::Home}, {"kend", NamedKey::End},
    {"kpp", NamedKey::PgUp},    {"knp", NamedKey::PgDn},   {"kich1", NamedKey::Ins},
    {"kdch1", NamedKey::Del},   {"kf1", NamedKey::F1},     {"kf2", NamedKey::F2},
    {"kf3", NamedKey::F3},      {"kf4", NamedKey::F4},     {"kf5", NamedKey::F5},
    {"kf6", NamedKey::F6},      {"kf7", NamedKey::F7},     {"kf8", NamedKey::F8},
    {"kf9", NamedKey::F9},      {"kf10", NamedKey::F10},   {"kf11", NamedKey::F11},
    {"kf12", NamedKey::F12},
};

// Where a reader who typed zara10 in an editor's shell buffer (TERM=dumb)
// or over a bare serial line can read the magazine instead.
constexpr const char* kRealTerminal =
    "; start zara10 in a terminal emulator (xterm, GNOME Terminal, Konsole, the Linux "
    "console) or, on a desktop, in its own window (--frontend=window)";

}  // namespace

bool LoadTermCaps(TermCaps& caps, std::string& error) {
  const char* term = std::getenv("TERM");
  caps.name = term != nullptr ? term : "";
  caps.encoding = GlyphEncoding::FromLocale();
  if (caps.name.empty()) {
    error = std::string("TERM is not set, so the kind of terminal is unknown") + kRealTerminal +
            " (or set TERM, e.g. TERM=xterm-256color)";
    return false;
  }
  if (caps.name == "dumb") {
    error = "the terminal (TERM=" + caps.name + ") cannot place the cursor" + kRealTerminal;
    return false;
  }
  // Both leave their variable to everything started inside, nested ones too;
  // screen names its windows' terminal "screen..." and tmux (3.x, by
  // default) "tmux...". A tmux told to say "screen" inside a screen is taken
  // for screen: it then has no mouse, and Esc still works.
  caps.inside_screen = std::getenv("STY") != nullptr && caps.name.starts_with("screen");
  caps.inside_tmux = std::getenv("TMUX") != nullptr && !caps.inside_screen;
  // st, rxvt-unicode, the Linux console and screen ignore the title stack.
  for (const char* without : {"st", "rxvt", "linux", "Eterm"}) {
    if (caps.name == without || caps.name.starts_with(std::string(without) + "-")) {
      caps.title_stack = false;
    }
  }
  if (caps.inside_screen) caps.title_stack = false;
  int status = 0;
  if (setupterm(caps.name.c_str(), STDOUT_FILENO, &status) != OK) {
    // Unknown to terminfo: every terminal that speaks UTF-8 today speaks
    // these ANSI sequences too.
    caps.enter_screen = "\x1b[?1049h";
    caps.leave_screen = "\x1b[?1049l";
    return true;
  }
  if (Capability("cup").empty()) {
    error = "the terminal (TERM=" + caps.name + ") cannot place the cursor" + kRealTerminal;
    return false;
  }
  caps.enter_screen = Capability("smcup");
  caps.leave_screen = Capability("rmcup");
  caps.keypad_on = Capability("smkx");
  caps.keypad_off = Capability("rmkx");
  if (std::string show = Capability("cnorm"); !show.empty()) caps.show_cursor = show;
  if (std::string hide = Capability("civis"); !hide.empty()) caps.hide_cursor = hide;
  caps.colours = tigetnum(const_cast<char*>("colors"));
  if (caps.colours < 8) caps.colours = 8;
  // tmux and screen take the bright colours' own forms (SGR 90-97) whatever
  // their TERM says, and draw bold as bold.
  if (caps.inside_tmux || caps.inside_screen) caps.colours = std::max(caps.colours, 16);
  caps.scroll_region = !Capability("csr").empty();
  caps.mouse = !Capability("kmous").empty() || caps.name.starts_with("xterm");
  for (const KeyName& entry : kKeyCaps) {
    std::string sequence = Capability(entry.capname);
    if (!sequence.empty()) caps.keys.emplace_back(sequence, entry.key);
  }
  del_curterm(cur_term);
  return true;
}

}  // namespace platform::terminal
