// Loading an article file into a list of descrambled lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/types.h"

struct ArticleLine {
  CountedString<80> Text;
  ArticleLine* Next = nullptr;
};

struct ArticleListState {
  ArticleLine* Head = nullptr;
  ArticleLine* Tail = nullptr;
  int16_t LineCount = 0;
};

inline ArticleListState ArticleList;
inline ArticleLine* BlankLine = nullptr;
// Length byte (used for stored byte 0) followed by the 255 entries.
inline CountedString<255> ScrambleTable;

void FillScrambleTable();  // from the built-in constant
void AllocateBlankLine();  // 80 blanks, no successor; never freed
void LoadArticle(const CountedString<255>& path);
void FreeArticle();
void DescrambleLine(const CountedString<255>& stored, CountedString<80>& text);
CountedString<20> PictureForArticle(const CountedString<255>& path);
