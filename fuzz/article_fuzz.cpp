// An article file from anywhere, loaded through the emulated PC's DOS text
// files as the viewer loads it. Checked against a plain model of the format:
// CR or CR LF ends a line, Ctrl-Z or the physical end ends the file, a line
// keeps 255 stored bytes, and each shown line is the reversed, substituted
// stored line cut to 80 characters.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/dos_file.h"
#include "scratch_issue.h"
#include "viewer/article.h"
#include "viewer/scramble.h"

namespace {

constexpr size_t kStoredWidth = 255;
constexpr size_t kShownWidth = 80;
constexpr size_t kMaxLines = 32767;

std::vector<std::string> ModelLines(std::string_view file) {
  file = file.substr(0, std::min(file.size(), file.find('\x1A')));
  std::vector<std::string> stored;
  size_t pos = 0;
  do {
    size_t end = std::min(file.size(), file.find('\r', pos));
    stored.emplace_back(file.substr(pos, std::min(end - pos, kStoredWidth)));
    pos = end;
    if (pos < file.size()) ++pos;  // the CR
    if (pos < file.size() && file[pos] == '\n') ++pos;
  } while (pos < file.size() && stored.size() < kMaxLines);

  const auto& block = ScrambleBlock();
  std::vector<std::string> shown;
  for (const std::string& line : stored) {
    std::string text;
    for (size_t i = line.size(); i-- > 0 && text.size() < kShownWidth;) {
      text.push_back(static_cast<char>(block[static_cast<uint8_t>(line[i])]));
    }
    shown.push_back(text);
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    fuzz::ScratchIssue();
    FillScrambleTable();
    return true;
  }();
  (void)ready;
  fuzz::WriteIssueFile("DAT/FUZZ.DAT", data, size);

  CountedString<255> path;
  path.Assign("DAT\\FUZZ.DAT");
  LoadArticle(path);
  FUZZ_CHECK(platform::TakeIoResult() == 0);

  std::vector<std::string> expected =
      ModelLines(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(ArticleList.LineCount >= 1);
  FUZZ_CHECK(static_cast<size_t>(ArticleList.LineCount) == expected.size());
  const ArticleLine* line = ArticleList.Head;
  for (const std::string& text : expected) {
    FUZZ_CHECK(line != nullptr);
    FUZZ_CHECK(line->Text.View() == text);
    if (line->Next == nullptr) FUZZ_CHECK(line == ArticleList.Tail);
    line = line->Next;
  }
  FUZZ_CHECK(line == nullptr);
  FreeArticle();
  return 0;
}
