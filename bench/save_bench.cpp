// The durable save that follows every set of a bookmark: the file read
// again and merged, a new file written, synced, linked and renamed over the
// old one, and the folder synced, all under the folder's lock. Run in the
// folder ZARA10_SAVE_DIR names (a tmpfs, an ext4 file system: see
// bench/save_at_set.sh), or in a new folder under /tmp.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/bookmark_table.h"
#include "platform/machine.h"
#include "shell/bookmarks.h"
#include "support/null_frontend.h"

namespace {

void BM_SaveAtSet(benchmark::State& state) {
  const char* named = std::getenv("ZARA10_SAVE_DIR");
  std::string dir = named ? named : "/tmp";
  dir += "/zara10-save-bench-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  platform::MachineOptions options;
  options.issue_dir = dir;
  platform::NullFrontend::Settings settings;
  settings.keep_display = false;
  platform::StartMachine(options, std::make_unique<platform::NullFrontend>(settings));
  LoadBookmarks();
  int32_t line = 1;
  for (auto _ : state) {
    // A new place each time, so that every save writes.
    SetBookmarkSlot(1, Bookmark{1, ++line});
    if (!SaveBookmarks()) state.SkipWithError("the save failed");
  }
  platform::StopMachine();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAtSet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
