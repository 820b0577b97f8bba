// The article model of the largest sample article (the goal: 1 ms or less)
// and, at the size limit, of a 32,767-line article.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "article_text.h"
#include "file_bytes.h"
#include "frontends/article_model.h"

namespace {

// The sample article with the most bytes.
std::vector<std::string> LargestSample() {
  std::vector<std::string> largest;
  size_t most = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZARA10_SAMPLE_ISSUE) + "/DAT")) {
    std::string bytes, error;
    if (!tool::ReadFileBytes(entry.path().string(), bytes, error) || bytes.size() <= most) {
      continue;
    }
    most = bytes.size();
    largest = tool::ViewerLines(bytes);
  }
  return largest;
}

void Build(benchmark::State& state, const std::vector<std::string>& lines) {
  std::vector<std::string_view> views(lines.begin(), lines.end());
  size_t blocks = 0;
  for (auto _ : state) {
    platform::ArticleModel model = platform::BuildArticleModel(views);
    blocks = model.blocks.size();
    benchmark::DoNotOptimize(model);
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["blocks"] = static_cast<double>(blocks);
}

void BM_LargestSampleArticle(benchmark::State& state) {
  static const std::vector<std::string> lines = LargestSample();
  if (lines.empty()) {
    state.SkipWithError("no sample issue in " ZARA10_SAMPLE_ISSUE);
    return;
  }
  Build(state, lines);
}
BENCHMARK(BM_LargestSampleArticle)->Unit(benchmark::kMicrosecond);

// Paragraphs of prose wrapped at 76, a heading between rules and a table
// now and then, up to the most lines the viewer holds.
void BM_LongestArticle(benchmark::State& state) {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    const std::string words =
        "A kalandozok a sotet erdoben jartak, amikor egy oreg gnom lepett eleibuk az ut "
        "szelen, es megkerdezte, merre tartanak ilyen kesoi oran. ";
    while (made.size() < 32767) {
      made.push_back(std::string(80, '-'));
      made.push_back("  FEJEZET " + std::to_string(made.size()));
      made.push_back(std::string(80, '-'));
      made.push_back("");
      std::string text;
      for (int i = 0; i < 6; ++i) text += words;
      for (const std::string& line : tool::WrapLine(text, 76)) made.push_back(line);
      made.push_back("");
      made.push_back("  Erő          12      Ügyesség      14");
      made.push_back("  Állóképesség 10      Intelligencia 16");
      made.push_back("");
    }
    made.resize(32767);
    return made;
  }();
  Build(state, lines);
}
BENCHMARK(BM_LongestArticle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
