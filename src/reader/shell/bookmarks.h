// The file ZARA10.KJL that keeps the bookmarks between runs.
#pragma once

#include "common/bookmark_table.h"

constexpr const char* BookmarkFile = "ZARA10.KJL";
constexpr int BookmarkFileSize = 50;

void LoadBookmarks();
void SaveBookmarks();
