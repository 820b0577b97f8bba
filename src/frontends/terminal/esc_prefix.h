// An Esc typed just before another key. tmux and GNU screen join the two
// into one sequence when they come quickly (tmux within its escape-time:
// Esc and Home become ESC [ 1 ; 3 H, Esc and Down ESC ESC [ B, Esc and a
// letter ESC x), and a terminal whose Alt key sends Esc sends the same. The
// reader gives Alt a meaning only with F1 to F10 (open a bookmark), so only
// there the pair is one Alt key; anywhere else it is the Esc the user typed
// and then the key.
#pragma once

#include <cstdint>

#include "frontends/pc_keys.h"

namespace platform::terminal {

// What an Esc before a named key (or Alt reported with it) stands for.
enum class EscBefore : uint8_t {
  AltKey,   // the key with Alt: Esc then F3 is Alt-F3
  TwoKeys,  // Esc, and then the key with its other modifiers
};

// An Esc before a character (a letter, a digit, Enter) is always two keys:
// the reader has no Alt letters.
EscBefore EscBeforeKey(PcKey key);

}  // namespace platform::terminal
