// Where the screen is, told to the machine (platform/place.h): the menu
// and its highlighted entry, the article and its top line, the picture,
// the editor. Each is told at every pass of its loop; only a change goes
// further.
#pragma once

#include <cstdint>

// The menu of group with its bar on line position, which is entry.
void TellMenuPlace(uint8_t group, int position, int entry);
void TellArticlePlace(uint8_t entry, int16_t top_line);
// A picture of entry (0 for a title picture), shown from its menu or, with
// of_article, from its article.
void TellPicturePlace(uint8_t entry, bool of_article);
void TellEditorPlace(uint8_t entry);
