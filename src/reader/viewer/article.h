// Loading an article file into a list of descrambled lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/types.h"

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

// Lines 1, 257, 513, ... noted while loading: a page deep in a long article
// is found from the nearest of them instead of walking the list from Head.
constexpr int LinesPerCheckpoint = 256;
inline ArticleLine* LineCheckpoints[32767 / LinesPerCheckpoint + 1];
// The node of a line number, taken into 1 .. LineCount first.
ArticleLine* ArticleLineAt(int32_t line_number);

void FillScrambleTable();  // from the built-in constant
void AllocateBlankLine();  // 80 blanks, no successor; never freed
void LoadArticle(const CountedString<255>& path);
void FreeArticle();
void DescrambleLine(const CountedString<255>& stored, CountedString<80>& text);
CountedString<20> PictureForArticle(const CountedString<255>& path);
