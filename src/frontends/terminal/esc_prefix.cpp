#include "esc_prefix.h"

namespace platform::terminal {
namespace {

struct Rule {
  PcKey key;
  EscBefore meaning;
};

// Every key a terminal names by a sequence. The function keys keep Alt:
// Alt-F1 to Alt-F10 open bookmarks, and Esc then F3 is how Alt-F3 is typed
// where the desktop keeps it; F11 and F12 follow them. The rest are keys
// the reader reads without Alt.
constexpr Rule kRules[] = {
    {PcKey::Esc, EscBefore::TwoKeys},         {PcKey::Enter, EscBefore::TwoKeys},
    {PcKey::KeypadEnter, EscBefore::TwoKeys}, {PcKey::Backspace, EscBefore::TwoKeys},
    {PcKey::Tab, EscBefore::TwoKeys},         {PcKey::F1, EscBefore::AltKey},
    {PcKey::F2, EscBefore::AltKey},           {PcKey::F3, EscBefore::AltKey},
    {PcKey::F4, EscBefore::AltKey},           {PcKey::F5, EscBefore::AltKey},
    {PcKey::F6, EscBefore::AltKey},           {PcKey::F7, EscBefore::AltKey},
    {PcKey::F8, EscBefore::AltKey},           {PcKey::F9, EscBefore::AltKey},
    {PcKey::F10, EscBefore::AltKey},          {PcKey::F11, EscBefore::AltKey},
    {PcKey::F12, EscBefore::AltKey},          {PcKey::Home, EscBefore::TwoKeys},
    {PcKey::Up, EscBefore::TwoKeys},          {PcKey::PgUp, EscBefore::TwoKeys},
    {PcKey::Left, EscBefore::TwoKeys},        {PcKey::Right, EscBefore::TwoKeys},
    {PcKey::End, EscBefore::TwoKeys},         {PcKey::Down, EscBefore::TwoKeys},
    {PcKey::PgDn, EscBefore::TwoKeys},        {PcKey::Ins, EscBefore::TwoKeys},
    {PcKey::Del, EscBefore::TwoKeys},
};

}  // namespace

EscBefore EscBeforeKey(PcKey key) {
  for (const Rule& rule : kRules) {
    if (rule.key == key) return rule.meaning;
  }
  return EscBefore::TwoKeys;
}

}  // namespace platform::terminal
