// The article viewer at the size limit: loading a 32,767-line article, one
// Down key (page and position redrawn) at its start and at its end, and the
// heap that the loaded article takes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/state.h"
#include "platform/machine.h"
#include "shell/settings.h"
#include "support/null_frontend.h"
#include "viewer/article.h"
#include "viewer/scramble.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace {

constexpr int kLines = 32767;

// Lines of 72 characters of ordinary text, as an article holds.
std::string ArticleBytes() {
  std::string bytes;
  const std::string words = "A kalandozok a sotet erdoben jartak, amikor egy oreg gnom ";
  for (int line = 0; line < kLines; ++line) {
    std::string shown = std::to_string(line + 1) + " " + words + words;
    shown.resize(72);
    for (size_t i = shown.size(); i-- > 0;) {
      bytes.push_back(static_cast<char>(*ScrambleCode(static_cast<uint8_t>(shown[i]))));
    }
    bytes += "\r\n";
  }
  return bytes;
}

CountedString<255> ArticlePath() {
  static bool started = false;
  if (!started) {
    started = true;
    std::string dir = std::filesystem::temp_directory_path() /
                      ("zara10-viewer-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir + "/DAT");
    std::ofstream(dir + "/DAT/LONG.DAT", std::ios::binary) << ArticleBytes();
    platform::MachineOptions options;
    options.issue_dir = dir;
    // Nothing here waits for input or looks at the screen.
    platform::NullFrontend::Settings settings;
    settings.has_pointer = false;
    settings.keep_display = false;
    platform::StartMachine(options, std::make_unique<platform::NullFrontend>(settings));
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("zara10-viewer-bench-" + std::to_string(getpid())),
                                  ignored);
    });
    FillScrambleTable();
    AllocateBlankLine();
    ScreenSegment = 1;
    ApplyDefaultScheme();
  }
  CountedString<255> path;
  path.Assign("DAT\\LONG.DAT");
  return path;
}

void BM_LoadArticle32767Lines(benchmark::State& state) {
  CountedString<255> path = ArticlePath();
  size_t heap_bytes = 0;
  for (auto _ : state) {
    size_t before = mallinfo2().uordblks;
    LoadArticle(path);
    heap_bytes = mallinfo2().uordblks - before;
    state.PauseTiming();
    if (ArticleList.LineCount != kLines) state.SkipWithError("wrong line count");
    FreeArticle();
    state.ResumeTiming();
  }
  state.counters["heap_MiB"] = double(heap_bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadArticle32767Lines)->Unit(benchmark::kMillisecond);

// One Down key: the page and the position from the new top line.
void BM_DownKey(benchmark::State& state) {
  CountedString<255> path = ArticlePath();
  LoadArticle(path);
  // From line 1 to 2, or from the page before the last to the last.
  const int32_t from = state.range(0) == 0 ? 1 : kLines - 23;
  for (auto _ : state) {
    int16_t top_line = ClampTopLine(from + 1);
    RenderPage(top_line);
    DrawPosition(top_line);
    benchmark::ClobberMemory();
  }
  FreeArticle();
}
BENCHMARK(BM_DownKey)->Arg(0)->Arg(1)->ArgName("at_end")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
