// Any lines of code-page bytes (the input split at LF) through the article
// model: every character must come out in its block, in order, where the
// block says its line begins, whatever the lines hold.
#include <string>
#include <string_view>
#include <vector>

#include "../tests/frontends/article_model_check.h"
#include "frontends/article_model.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  platform::ArticleModel model = platform::BuildArticleModel(lines);
  std::string lost = article_check::WhatIsLost(lines, model);
  if (!lost.empty()) std::fprintf(stderr, "%s\n", lost.c_str());
  FUZZ_CHECK(lost.empty());
  return 0;
}
