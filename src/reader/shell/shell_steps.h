// The three stages of a run of the reader, shared between the shell's files.
#pragma once

#include <string>
#include <vector>

// Set once the bookmark file has been read: a quit before that must not
// write ten empty slots over the user's bookmarks.
inline bool BookmarksLoaded = false;

struct StartPlace;

// Start-up up to the first menu screen; a run that goes straight to a
// place of its own (a link into the issue, a reload) skips the title
// picture on the way.
void StartUp(const std::vector<std::string>& dos_parameters, bool title_picture = true);
// After start-up: the start place (reader.h) opened or highlighted.
void GoToStartPlace(const StartPlace& start);
// The questions or the switches settle DisplayScheme and VgaPictures when
// the settings file did not.
void SettleSchemeAndPictures(const std::vector<std::string>& dos_parameters);
// Runs the menus until the user leaves the top menu.
void RunMainLoop();
// Carries out the entry chosen with Enter.
void CarryOutEntry(int index);
// An article entry opened at a line of its own, then the menu's screen
// drawn again, as CarryOutEntry does after an article.
void OpenArticleEntryAt(int index, int32_t start_line);
// Restores the screen and saves the bookmarks; safe from any point of the
// run (it is also the platform's quit hook).
void ShutDown();
// Saves what ShutDown keeps (the bookmarks) and changes nothing else: the
// platform's save hook, for a frontend that keeps the session without ending.
void KeepSession();
