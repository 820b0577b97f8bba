#include "viewer/article.h"

#include <new>

#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/runtime.h"

namespace {

// LineCount is 16 bits wide: a longer file is cut here rather than let the
// count wrap round.
constexpr int16_t kMaxArticleLines = 32767;

constexpr uint16_t kHeapOverflow = 203;

// Running out of heap ends the program with the run-time library's report.
ArticleLine* NewLine() {
  ArticleLine* line = new (std::nothrow) ArticleLine;
  if (line == nullptr) platform::RunTimeError(kHeapOverflow, "heap overflow");
  return line;
}

void ReadStoredLine(platform::DosTextFile& file, CountedString<255>& stored, bool& failed) {
  platform::TextReadLine(file, stored.Chars, stored.Length);
  // A read that fails ends the article here; its code is taken so that no
  // later file operation of the program inherits it.
  if (platform::TakeIoResult() != 0) {
    stored.Length = 0;
    failed = true;
  }
}

ArticleLine* DescrambledLine(const CountedString<255>& stored) {
  ArticleLine* line = NewLine();
  DescrambleLine(stored, line->Text);
  line->Next = nullptr;
  return line;
}

}  // namespace

void AllocateBlankLine() {
  BlankLine = NewLine();
  for (int column = 0; column < 80; ++column) BlankLine->Text.Append(' ');
  BlankLine->Next = nullptr;
}

void LoadArticle(const CountedString<255>& path) {
  platform::DosTextFile file;
  platform::TextOpen(file, path.View());
  bool failed = platform::TakeIoResult() != 0;

  // The first line is read even from an empty or missing file, so an article
  // always has at least one (possibly empty) line.
  CountedString<255> stored;
  ReadStoredLine(file, stored, failed);
  ArticleList.Head = ArticleList.Tail = DescrambledLine(stored);
  ArticleList.LineCount = 1;
  LineCheckpoints[0] = ArticleList.Head;

  while (!failed && ArticleList.LineCount < kMaxArticleLines && !platform::TextEof(file)) {
    ReadStoredLine(file, stored, failed);
    if (failed) break;
    ArticleLine* line = DescrambledLine(stored);
    ArticleList.Tail->Next = line;
    ArticleList.Tail = line;
    if (ArticleList.LineCount % LinesPerCheckpoint == 0) {
      LineCheckpoints[ArticleList.LineCount / LinesPerCheckpoint] = line;
    }
    ++ArticleList.LineCount;
  }
  platform::TextClose(file);
  platform::TakeIoResult();
}

void FreeArticle() {
  ArticleLine* line = ArticleList.Head;
  while (line != nullptr) {
    ArticleLine* next = line->Next;
    delete line;
    line = next;
  }
  ArticleList = ArticleListState{};
  for (ArticleLine*& checkpoint : LineCheckpoints) checkpoint = nullptr;
}

ArticleLine* ArticleLineAt(int32_t line_number) {
  if (line_number > ArticleList.LineCount) line_number = ArticleList.LineCount;
  if (line_number < 1) line_number = 1;
  int32_t index = line_number - 1;
  ArticleLine* line = LineCheckpoints[index / LinesPerCheckpoint];
  for (int32_t step = index % LinesPerCheckpoint; step > 0; --step) line = line->Next;
  return line;
}
