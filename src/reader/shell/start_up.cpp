/*
 * Takes the program from launch to a drawn main screen. Printer, scramble table, random numbers
 * and mouse come first, then settings and bookmarks, then the optional title picture. Text mode is
 * set after that picture, and the adapter is probed before the title bar and backdrop are drawn.
 */
#include <iterator>

#include "common/state.h"
#include "mouse/mouse.h"
#include "picture/picture.h"
#include "platform/bios_video.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/random.h"
#include "screen/frame.h"
#include "screen/place.h"
#include "shell/bookmarks.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "shell/settings.h"
#include "shell/shell_steps.h"
#include "viewer/article.h"

namespace {

// One title picture, drawn from 1..100 by the shares of the table.
const char* TitlePicture(uint32_t draw) {
  // LastDraw is a running upper bound, so the first match wins: with bounds 40 and 100, a draw of
  // 41 takes the second file.
  for (const TitlePictureShare& share : TitlePictures) {
    if (draw <= share.LastDraw) return share.File;
  }
  return TitlePictures[std::size(TitlePictures) - 1].File;
}

void ShowTitlePicture(bool shown) {
  // Drawn before the test, so the random sequence advances even when no picture is shown.
  uint32_t draw = platform::Random(100) + 1;
  if (VgaPictures != kPicturesShown || !shown) return;
  TellPicturePlace(0, false);
  CountedString<255> file;
  file.Assign(TitlePicture(draw));
  ShowPicture(file, InColour());
}

// Which text memory does the adapter show? Blank the first cell of both,
// let the console write there, and see where it landed; the monochrome
// memory is tested last and wins.
void ProbeAdapter() {
  constexpr std::string_view kProbe = "Kvarn Ultra";
  for (uint16_t segment : {platform::kColourTextSegment, platform::kMonoTextSegment}) {
    platform::PokeByte(segment, 0, ' ');
    platform::PokeByte(segment, 1, 0);
  }
  platform::ConsoleWrite(kProbe);
  // Colour stands when neither memory shows the probe's first letter.
  ScreenSegment = kColourSegment;
  if (platform::PeekByte(platform::kColourTextSegment, 0) == kProbe[0]) {
    ScreenSegment = kColourSegment;
  }
  if (platform::PeekByte(platform::kMonoTextSegment, 0) == kProbe[0]) ScreenSegment = kMonoSegment;
}

}  // namespace

void StartUp(const std::vector<std::string>& dos_parameters, bool title_picture) {
  platform::PrinterOpen();
  FillScrambleTable();
  platform::Randomize();
  MouseInit();
  if (!LoadSettings()) SettleSchemeAndPictures(dos_parameters);
  platform::SetBreakCheck(false);
  LoadBookmarks();
  // Set only after loading: KeepSession saves once this is true, so quitting earlier leaves the
  // bookmark file alone.
  BookmarksLoaded = true;
  ShowTitlePicture(title_picture);
  platform::SetVideoMode(platform::kTextMode);
  HideCursor();
  platform::ConsoleClearScreen();
  ProbeAdapter();
  // Wipes the probe text.
  platform::ConsoleClearScreen();
  DrawTitleBar();
  DrawBackdrop();
  CurrentGroup = 1;
  AllocateBlankLine();
  FillCatalogue();
  if (MousePresent) MouseShow();
}
