// Start-up of the real reader to its first menu, headless, pictures off and
// a fixed seed: the CPU time that the program itself spends per run (user +
// system of the child, from getrusage), apart from the cost of starting it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The reader is built beside this benchmark: build/bench/.. -> build/src/zara10.
std::string ReaderPath() {
  fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "src" / "zara10").string();
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool RunOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The script quits at the first poll, which is the top menu's.
void BM_StartupToFirstMenu(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("zara10-startup-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "quit\n";
  const std::vector<std::string> argv = {ReaderPath(),
                                         "--frontend=headless",
                                         "--issue=" + dir.string(),
                                         "--script=" + (dir / "script.txt").string(),
                                         "--seed=1",
                                         "S",
                                         "N"};
  for (auto _ : state) {
    double before = ChildrenCpuSeconds();
    if (!RunOnce(argv)) {
      state.SkipWithError("the reader did not run (build the zara10 target first)");
      break;
    }
    state.SetIterationTime(ChildrenCpuSeconds() - before);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
