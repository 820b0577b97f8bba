// The pack tool's reading of UTF-8 text, from anywhere: a text it packs
// reads back (as unpack reads it) to a text that packs to the same bytes,
// and every stored line fits the viewer and holds no line or file end.
#include <string>
#include <string_view>

#include "article_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tool::PackOptions options;
  options.wrap = data[0] & 1;
  options.transliterate = data[0] & 2;
  std::string_view utf8(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string article;
  tool::PackReport report;
  if (!tool::PackArticle(utf8, options, article, report)) {
    FUZZ_CHECK(!report.problems.empty() && article.empty());
    for (const tool::PackProblem& problem : report.problems)
      FUZZ_CHECK(problem.line >= 1 && problem.column >= 1 && !problem.message.empty());
    return 0;
  }
  size_t start = 0;
  while (start < article.size()) {
    size_t end = article.find("\r\n", start);
    FUZZ_CHECK(end != std::string::npos);  // every line ends with CR LF
    std::string_view line(article.data() + start, end - start);
    FUZZ_CHECK(line.size() <= tool::kArticleWidth);
    FUZZ_CHECK(line.find('\r') == std::string_view::npos);
    FUZZ_CHECK(line.find('\x1A') == std::string_view::npos);
    start = end + 2;
  }
  std::vector<size_t> long_lines;
  std::string unpacked = tool::UnpackArticle(article, &long_lines);
  FUZZ_CHECK(long_lines.empty());
  std::string again;
  FUZZ_CHECK(tool::PackArticle(unpacked, tool::PackOptions{}, again, report));
  FUZZ_CHECK(again == article);
  return 0;
}
