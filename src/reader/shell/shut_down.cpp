#include "mouse/mouse.h"
#include "platform/bios_video.h"
#include "platform/console.h"
#include "screen/frame.h"
#include "shell/bookmarks.h"
#include "shell/shell_steps.h"

// Also runs when the platform is asked to quit (window closed, SIGTERM, end
// of a script), which may be in the middle of a picture: the terminal or
// window must be left in text mode.
void ShutDown() {
  if (platform::VideoMode() != platform::kTextMode) platform::SetVideoMode(platform::kTextMode);
  ShowCursor();
  if (MousePresent) MouseHide();
  platform::ConsoleSetColours(7, 0);
  platform::ConsoleClearScreen();
  KeepSession();
}

void KeepSession() {
  if (BookmarksLoaded) SaveBookmarks();
}
