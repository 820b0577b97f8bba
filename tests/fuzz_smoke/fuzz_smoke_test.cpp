// A few seconds of every fuzz target over its seeds and the inputs that
// once broke it, when the fuzz build (clang, scripts/test makes it in
// build-fuzz/) is there. ZARA10_FUZZ_BUILD names another one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Every target fuzz/ builds; the fuzz build's own list must match it.
const char* const kTargets[] = {"settings", "bookmarks", "article",    "script",       "pack",
                                "pcx",      "markup",    "term_input", "article_model"};

fs::path FuzzBuild() {
  const char* chosen = std::getenv("ZARA10_FUZZ_BUILD");
  return chosen && *chosen ? fs::path(chosen) : fs::path(ZARA10_SOURCE_DIR) / "build-fuzz";
}

bool HaveFuzzBuild() {
  return fs::exists(FuzzBuild() / "fuzz" / "targets.txt");
}

TEST(FuzzSmoke, TheFuzzBuildHasEveryTarget) {
  ZARA10_NEEDS(HaveFuzzBuild(), "no fuzz build in " << FuzzBuild() << " (scripts/test makes one)");
  std::ifstream list(FuzzBuild() / "fuzz" / "targets.txt");
  std::set<std::string> built;
  for (std::string name; std::getline(list, name);) {
    if (!name.empty()) built.insert(name);
  }
  EXPECT_EQ(built, std::set<std::string>(std::begin(kTargets), std::end(kTargets)));
}

class FuzzSmoke : public testing::TestWithParam<const char*> {};

TEST_P(FuzzSmoke, RunsCleanForAFewSeconds) {
  ZARA10_NEEDS(HaveFuzzBuild(), "no fuzz build in " << FuzzBuild() << " (scripts/test makes one)");
  std::string name = GetParam();
  fs::path fuzzer = FuzzBuild() / "fuzz" / (name + "_fuzz");
  fs::path seeds = FuzzBuild() / "fuzz" / "corpus" / name;
  ASSERT_TRUE(fs::exists(fuzzer)) << fuzzer;
  ASSERT_TRUE(fs::is_directory(seeds)) << seeds;
  // New inputs go into the first folder: a scratch one, so the seeds stay.
  test::ScratchDir work;
  // A crash leaves its input in the build, to become a regression input.
  fs::path artifacts = fs::path(ZARA10_BUILD_DIR) / "fuzz-artifacts";
  fs::create_directories(artifacts);
  std::vector<std::string> argv = {fuzzer.string(),
                                   "-max_total_time=3",
                                   "-timeout=20",
                                   "-max_len=8192",
                                   "-artifact_prefix=" + (artifacts / (name + "-")).string(),
                                   work.path(),
                                   seeds.string()};
  fs::path regressions = fs::path(ZARA10_SOURCE_DIR) / "fuzz" / "regressions" / name;
  if (fs::is_directory(regressions)) argv.push_back(regressions.string());
  test::RunResult result = test::RunProgram(argv);
  EXPECT_EQ(result.exit_code, 0) << result.err.substr(
      result.err.size() > 4000 ? result.err.size() - 4000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSmoke, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
