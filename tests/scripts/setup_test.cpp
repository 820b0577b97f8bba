// scripts/setup installs for running only what building and running the
// reader needs; the test tools come only with scripts/test, and a machine
// that has everything is never asked for a password.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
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

// scripts/setup in a world of its own: dpkg-query, apt-get, sudo, npm,
// locale and localedef are stand-ins that answer as told and write down
// each call, and the npm packages go into a scratch copy of tests/web. So
// the test reaches no network, writes nothing into the checkout, and
// passes on a machine that lacks what it pretends is missing.
class FakeSetup {
 public:
  FakeSetup() {
    const char* script =
        "#!/bin/sh\n"
        "echo \"$(basename \"$0\") $*\" >>\"$(dirname \"$0\")/calls\"\n";
    for (const char* tool : {"apt-get", "sudo", "npm", "localedef"}) Command(tool, script);
    // dpkg-query -W -f='${Status}' PACKAGE: installed unless listed as missing.
    Command("dpkg-query",
            "#!/bin/sh\n"
            "for last; do :; done\n"
            "grep -qx \"$last\" \"$(dirname \"$0\")/missing\" 2>/dev/null && exit 1\n"
            "printf 'install ok installed'\n");
    Command("locale", "#!/bin/sh\n[ -e \"$(dirname \"$0\")/no-locale\" ] || echo hu_HU.iso88592\n");
    bin_.Write("missing", "");
    std::string lock = ReadFile(std::string(ZARA10_SOURCE_DIR) + "/tests/web/package-lock.json");
    web_.Write("package-lock.json", lock);
    // Every npm package the browser tests load, as the lock pins it.
    for (const char* package : {"axe-core", "@daisy/ace"}) {
      std::smatch pinned;
      std::regex version("\"node_modules/" + std::string(package) +
                         "\": \\{\\s*\"version\": \"([^\"]+)\"");
      EXPECT_TRUE(std::regex_search(lock, pinned, version)) << package;
      Install(package, pinned[1]);
      if (package == std::string("axe-core")) axe_version_ = pinned[1];
    }
  }

  void Missing(const std::string& package) { bin_.Write("missing", package + "\n"); }
  void NoLocale() { bin_.Write("no-locale", ""); }
  void Install(const std::string& package, const std::string& version) {
    web_.Write("node_modules/" + package + "/package.json",
               "{\n  \"version\": \"" + version + "\"\n}\n");
  }
  void InstallAxe(const std::string& version) { Install("axe-core", version); }
  const std::string& axe_version() const { return axe_version_; }
  std::string web() const { return web_.path(); }
  std::string Calls() const { return bin_.Read("calls"); }

  test::RunResult Run(const std::string& job) const {
    return test::RunProgram({"/usr/bin/env", "PATH=" + bin_.path() + ":/usr/bin:/bin",
                             "ZARA10_WEB_TESTS_DIR=" + web_.path(), kSetup, job});
  }

 private:
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Command(const char* name, const std::string& script) {
    bin_.Write(name, script);
    EXPECT_EQ(test::RunProgram({"chmod", "+x", bin_ / name}).exit_code, 0);
  }

  test::ScratchDir bin_, web_;
  std::string axe_version_;
};

TEST(Setup, NothingMissingAsksForNoSudoAndSaysNothing) {
  FakeSetup setup;
  test::RunResult result = setup.Run("test");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(setup.Calls(), "");
}

// What is missing, and only that, is installed: the Debian package through
// apt-get (with sudo unless root), the npm packages as pinned into the
// folder of the web tests, the locale made once.
TEST(Setup, InstallsWhatIsMissingAndOnlyThat) {
  FakeSetup setup;
  setup.Missing("tmux");
  setup.InstallAxe("0.0.1");  // not the pinned version
  setup.NoLocale();
  test::RunResult result = setup.Run("test");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string sudo = geteuid() == 0 ? "" : "sudo ";
  std::string calls = setup.Calls();
  EXPECT_NE(calls.find(sudo + "apt-get install -y -qq --no-install-recommends tmux\n"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("npm ci --prefix " + setup.web() + " "), std::string::npos) << calls;
  EXPECT_NE(calls.find("localedef -i hu_HU -f ISO-8859-2 hu_HU.ISO-8859-2\n"), std::string::npos)
      << calls;
  EXPECT_NE(result.err.find("setup: installing tmux\n"), std::string::npos) << result.err;
  // A run job needs neither the test tools nor the npm packages nor the locale.
  FakeSetup run;
  run.Missing("tmux");
  run.InstallAxe("0.0.1");
  run.NoLocale();
  EXPECT_EQ(run.Run("run").exit_code, 0);
  EXPECT_EQ(run.Calls(), "");
  // Ace not as pinned: the same install, with no script of any package run
  // (none downloads a browser of its own).
  FakeSetup ace;
  ace.Install("@daisy/ace", "0.0.1");
  EXPECT_EQ(ace.Run("test").exit_code, 0);
  EXPECT_NE(ace.Calls().find("npm ci --prefix " + ace.web() + " --ignore-scripts "),
            std::string::npos)
      << ace.Calls();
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
