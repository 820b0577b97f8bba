// Which keys the page keeps from the browser: the keys the reader acts on,
// as the BIOS delivers them. Every other key (F5, Tab, Ctrl-L, Alt-D, F12
// ...) is the browser's, as on any page.
#pragma once

#include "platform/frontend.h"

namespace platform::web {

// Enter, Esc, the arrows, Home, End, PgUp, PgDn, F1-F10 with Shift, Ctrl
// or Alt (the bookmarks), characters typed without Ctrl or Alt (the
// questions' letters, P, K) and Ctrl-Break.
bool ReaderUsesKey(const InputEvent& key);

}  // namespace platform::web
