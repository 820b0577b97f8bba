#include "common/bookmark_table.h"
#include "common/state.h"
#include "mouse/mouse.h"
#include "picture/picture.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "screen/frame.h"
#include "screen/pointer_guard.h"
#include "viewer/article.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace {

constexpr int kPageStep = 20;  // a page shows 23 lines: three stay in view

// The viewer's state for one run of its loop.
struct Viewer {
  int16_t TopLine = 1;
  CountedString<60> Title;
  CountedString<20> PicturePath;
  uint8_t PrintAllowed = 0;
  uint8_t EntryIndex = 0;
};

void Redraw(const Viewer& viewer) {
  RenderPage(viewer.TopLine);
  DrawPosition(viewer.TopLine);
}

// Takes 32 bits so that a step past either end is clamped before the value is narrowed to 16.
void MoveTo(Viewer& viewer, int32_t top_line) {
  viewer.TopLine = ClampTopLine(top_line);
  Redraw(viewer);
}

// The last page is full: with 100 lines it starts at 78 and shows 78 to 100.
int32_t LastPageTop() {
  return int32_t{ArticleList.LineCount} - 22;
}

// Kept on the disk at once, as soon as the screen shows the key's page: a
// crash, a kill or a power cut later loses no bookmark that was set.
void SetBookmark(const Viewer& viewer, int number) {
  SetBookmarkSlot(number, Bookmark{viewer.EntryIndex, viewer.TopLine});
  platform::KeepSoon();
}

void ExtendedKey(Viewer& viewer, uint8_t scan) {
  int32_t top_line = viewer.TopLine;
  switch (scan) {
    case ScanHome:
      top_line = 1;
      break;
    case ScanUp:
      top_line -= 1;
      break;
    case ScanPgUp:
      top_line -= kPageStep;
      break;
    case ScanEnd:
      top_line = LastPageTop();
      break;
    case ScanDown:
      top_line += 1;
      break;
    case ScanPgDn:
      top_line += kPageStep;
      break;
    default:
      break;
  }
  viewer.TopLine = ClampTopLine(top_line);
  // Done after the clamp, so the slot gets the line that is about to be shown, not a start line
  // out of range.
  if (int number = BookmarkSetSlot(scan)) SetBookmark(viewer, number);
  Redraw(viewer);
}

void RingBell() {
  platform::ConsoleGotoXY(1, 1);
  platform::ConsoleWrite("\a");
  platform::ConsoleGotoXY(1, 1);
}

bool Upwards(StatusZone zone) {
  return zone == StatusZone::ScrollUp || zone == StatusZone::StepUp;
}
bool Downwards(StatusZone zone) {
  return zone == StatusZone::ScrollDown || zone == StatusZone::StepDown;
}

void LeftButton(Viewer& viewer, uint8_t& command) {
  int column = MouseColumn();
  int row = MouseRow();
  if (row != StatusRow) return;
  StatusZone zone = StatusZoneAt(column, !viewer.PicturePath.Empty());
  if (Upwards(zone)) {
    MoveTo(viewer, int32_t{viewer.TopLine} - 1);
  } else if (Downwards(zone)) {
    MoveTo(viewer, int32_t{viewer.TopLine} + 1);
  }
  // The six-arrow zones scroll again on every pass while the button stays
  // down; the two-arrow zones step once per click.
  if (zone == StatusZone::StepUp || zone == StatusZone::StepDown) {
    while (MouseLeftDown()) {
    }
  }
  if (zone == StatusZone::Back) command = KeyEsc;
  if (zone == StatusZone::Picture) command = 'K';
}

// On the status row the arrows jump to the start or the last page; above it, a click leaves the
// viewer. Both wait for the release, or the same press would be seen again by the next look at the
// mouse.
void RightButton(Viewer& viewer, uint8_t& command) {
  int column = MouseColumn();
  int row = MouseRow();
  if (row >= StatusRow) {
    StatusZone zone = StatusZoneAt(column, !viewer.PicturePath.Empty());
    int32_t top_line;
    if (Upwards(zone)) {
      top_line = 1;
    } else if (Downwards(zone)) {
      top_line = LastPageTop();
    } else {
      return;
    }
    MoveTo(viewer, top_line);
    while (MouseRightDown()) {
    }
    return;
  }
  while (MouseRightDown()) {
  }
  command = KeyEsc;
}

void ShowArticlePicture(const Viewer& viewer) {
  {
    PointerHidden hidden;
    CountedString<255> file_name;
    file_name.Assign(viewer.PicturePath.View());
    ShowPicture(file_name, InColour());
  }
  // The mode change has cleared the text screen.
  HideCursor();
  DrawTitleBarWithTitle(viewer.Title);
  // Passes 1 as RunViewer does, since only an article with a picture gets here.
  DrawStatusLine(1);
  Redraw(viewer);
}

}  // namespace

// The lower limit must come last: 10 lines give a last page top of -12, which the second test
// lifts to 1.
int16_t ClampTopLine(int32_t top_line) {
  if (top_line > LastPageTop()) top_line = LastPageTop();
  if (top_line < 1) top_line = 1;
  return static_cast<int16_t>(top_line);
}

void RunViewer(int16_t top_line, const CountedString<60>& title,
               const CountedString<20>& picture_path, uint8_t print_allowed, uint8_t entry_index) {
  // Filled by position, so the order must match the fields; the last two share a type, and
  // swapping them would still compile.
  Viewer viewer{top_line, title, picture_path, print_allowed, entry_index};
  // The start line is shown as given; the first movement brings it into range.
  DrawStatusLine(viewer.PicturePath.Empty() ? 0 : 1);
  DrawPosition(viewer.TopLine);
  RenderPage(viewer.TopLine);

  for (;;) {
    uint8_t command = platform::KeyPressed() ? platform::ReadKey() : NoKey;
    // A 0 byte announces an extended key, whose scan code is the next byte.
    if (command == 0) {
      ExtendedKey(viewer, platform::ReadKey());
      // Scan codes 75 and 80 must not count as the letters K and P.
      command = NoKey;
    }
    if (int number = BookmarkDigitSlot(command)) SetBookmark(viewer, number);
    if (command == 'P' || command == 'p') {
      if (viewer.PrintAllowed != 0) {
        PrintArticle();
      } else {
        RingBell();
      }
    }
    if (MousePresent) {
      if (MouseLeftDown()) LeftButton(viewer, command);
      if (MouseRightDown()) RightButton(viewer, command);
    }
    // Tested after the mouse, because LeftButton may have just set the command to K.
    if ((command == 'K' || command == 'k') && !viewer.PicturePath.Empty()) {
      ShowArticlePicture(viewer);
    }
    if (command == KeyEsc) return;
  }
}
