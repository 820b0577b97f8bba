// scripts/setup installs for running only what building and running the
// reader needs; the test tools come only with scripts/test, and a machine
// that has everything is never asked for a password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "support/harness.h"

namespace {

const std::string kSetup = std::string(ZARA10_SOURCE_DIR) + "/scripts/setup";

std::set<std::string> Packages(const std::string& job) {
  test::RunResult listed = test::RunProgram({kSetup, "--list", job});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  std::set<std::string> packages;
  std::istringstream in(listed.out);
  for (std::string name; in >> name;) packages.insert(name);
  return packages;
}

TEST(Setup, RunningNeedsNoBrowserCompilerOfTheFuzzersOrTestLibraries) {
  std::set<std::string> run = Packages("run");
  EXPECT_TRUE(run.count("cmake"));
  EXPECT_TRUE(run.count("libsdl2-dev"));
  for (const std::string& name : run) {
    for (const char* test_only : {"chromium", "clang", "gtest", "gmock", "benchmark"})
      EXPECT_EQ(name.find(test_only), std::string::npos) << name;
  }
}

TEST(Setup, TestingInstallsEverythingRunningDoesAndItsOwnTools) {
  std::set<std::string> run = Packages("run");
  std::set<std::string> test = Packages("test");
  for (const std::string& name : run) EXPECT_TRUE(test.count(name)) << name;
  for (const char* name : {"libgtest-dev", "libbenchmark-dev", "clang", "tmux", "xvfb"})
    EXPECT_TRUE(test.count(name)) << name;
  EXPECT_FALSE(test.count("chromium-driver"));
}

// The browser build needs emscripten, which running natively does not; the
// tests build it, so they install it too. Its benchmark (bench/web_bench.py)
// drives a browser, so the browser comes with it.
TEST(Setup, TheBrowserBuildAddsItsToolchainToRunning) {
  std::set<std::string> run = Packages("run");
  std::set<std::string> web = Packages("web");
  std::set<std::string> test = Packages("test");
  for (const std::string& name : run) EXPECT_TRUE(web.count(name)) << name;
  for (const char* name : {"emscripten", "node-acorn"}) {
    EXPECT_FALSE(run.count(name)) << name;
    EXPECT_TRUE(web.count(name)) << name;
    EXPECT_TRUE(test.count(name)) << name;
  }
  for (const char* name : {"chromium", "python3-websocket"}) {
    EXPECT_FALSE(run.count(name)) << name;
    EXPECT_TRUE(web.count(name)) << name;
  }
}

TEST(Setup, UnknownJobIsAUsageError) {
  test::RunResult result = test::RunProgram({kSetup, "everything"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("usage: scripts/setup run|web|test"), std::string::npos);
}

// The suite runs after scripts/test installed its packages, so nothing is
// missing: setup must end without touching sudo or apt.
TEST(Setup, NothingMissingAsksForNoSudo) {
  test::ScratchDir fake_bin;
  for (const char* tool : {"sudo", "apt-get"}) {
    fake_bin.Write(tool, "#!/bin/sh\ntouch \"$(dirname \"$0\")/called\"\nexit 1\n");
    ASSERT_EQ(test::RunProgram({"chmod", "+x", fake_bin / tool}).exit_code, 0);
  }
  std::string path = "PATH=" + fake_bin.path() + ":" + std::getenv("PATH");
  test::RunResult result = test::RunProgram({"env", path, kSetup, "test"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(fake_bin.Exists("called"));
}

// A build folder that scripts/run configures for the first time does not
// even look for the test and benchmark libraries.
TEST(Setup, RunConfigurationNeedsNoTestLibraries) {
  test::ScratchDir build;
  test::RunResult configured =
      test::RunProgram({ZARA10_CMAKE, "-S", ZARA10_SOURCE_DIR, "-B", build.path(),
                        "-DBUILD_TESTING=OFF", "-DZARA10_BENCHMARKS=OFF"});
  ASSERT_EQ(configured.exit_code, 0) << configured.err;
  std::string cache = build.Read("CMakeCache.txt");
  EXPECT_EQ(cache.find("GTest_DIR"), std::string::npos);
  EXPECT_EQ(cache.find("benchmark_DIR"), std::string::npos);
}

}  // namespace
