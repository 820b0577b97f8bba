/*
 * Runs the current menu again and again and acts on the key and entry index it returns, until
 * QuitRequested is set. Moving between menus is only a change of CurrentGroup, which the next pass
 * picks up; other actions run to their end inside CarryOutEntry and redraw the screen where they
 * disturbed it.
 */
#include "common/entry_article.h"
#include "common/state.h"
#include "editor/editor.h"
#include "menu/menu.h"
#include "picture/picture.h"
#include "platform/bios_video.h"
#include "screen/frame.h"
#include "screen/pointer_guard.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "shell/settings.h"
#include "shell/shell_steps.h"
#include "viewer/viewer.h"

namespace {

// The settings menu, where the alignment and backdrop choices return to.
constexpr uint8_t kSettingsGroup = 10;

void Redraw() {
  DrawTitleBar();
  DrawBackdrop();
}

void OpenEntryArticle(int index) {
  EntryArticle article;
  ArticleOfEntry(MenuCatalogue[index], article);
  // The index has to fit a byte; the catalogue's highest is 100.
  OpenArticle(article.Path, static_cast<uint8_t>(index), article.PrintAllowed, 1);
  Redraw();
}

void ShowPictureFile(std::string_view file_name) {
  CountedString<255> file;
  file.Assign(file_name);
  ShowPicture(file, InColour());
}

// The pointer is off while a picture is up; the text screen is rebuilt
// whether or not one was shown.
void ShowPictures(const MenuEntry& entry, bool series) {
  {
    // The block ends the guard's life after text mode is back but before the redraw.
    PointerHidden hidden;
    if (VgaPictures == kPicturesShown) {
      ShowPictureFile(entry.Target.View());
      if (series) {
        // Entry 28 thus shows four pictures: its own JOSKA0, then JOSKA1 to JOSKA3.
        for (const char* next : SeriesPictures) ShowPictureFile(next);
      }
    }
    platform::SetVideoMode(platform::kTextMode);
  }
  // A BIOS mode set clears the screen and turns the text cursor on, so both are put right here.
  HideCursor();
  Redraw();
}

}  // namespace

void CarryOutEntry(int index) {
  if (index < 1 || index > CatalogueSize) return;
  const MenuEntry& entry = MenuCatalogue[index];
  switch (entry.Kind) {
    case KindArticle:
    case KindArticleSuffixed:
    case KindArticleNoPrint:
      OpenEntryArticle(index);
      break;
    case KindEnd:
      QuitRequested = true;
      break;
    case KindAppearanceEditor:
      if (DisplayScheme == kColourDisplay) RunAppearanceEditor();
      Redraw();
      break;
    case KindLoadSettings:
      LoadSettings();
      // Needed whatever LoadSettings returns, since a missing or short file makes it apply the
      // default scheme.
      Redraw();
      break;
    case KindSaveSettings:
      SaveSettings();
      break;
    case KindPicture:
      ShowPictures(entry, false);
      break;
    case KindGroup:
      CurrentGroup = TargetNumber(entry);
      break;
    case KindAlignment:
      MenuAlign = TargetNumber(entry);
      // The same place Esc leads to from this menu, as MenuParent[17] is 10.
      CurrentGroup = kSettingsGroup;
      break;
    case KindBackdrop:
      BackdropKind = TargetNumber(entry);
      DrawBackdrop();
      CurrentGroup = kSettingsGroup;
      break;
    case KindDefaults:
      ApplyDefaultScheme();
      Redraw();
      break;
    case KindPictureSeries:
      ShowPictures(entry, true);
      break;
    default:
      break;
  }
}

void RunMainLoop() {
  while (!QuitRequested) {
    int32_t result = RunMenu(CurrentGroup);
    uint8_t key = MenuResultKey(result);
    int index = MenuResultIndex(result);
    if (key == KeyEnter) {
      CarryOutEntry(index);
    } else if (key == KeyEsc) {
      // Groups outside the parent table lead back to the top menu.
      CurrentGroup = CurrentGroup >= 1 && CurrentGroup <= GroupCount ? MenuParent[CurrentGroup] : 1;
      // The loop condition then stops the run before RunMenu could be given group 0.
      if (CurrentGroup == 0) QuitRequested = true;
    }
  }
}
