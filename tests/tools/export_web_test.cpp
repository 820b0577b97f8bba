// zara10-tool export --web: the browser build, the issue's files under the
// names the reader gives them, and the manifest that lists exactly those;
// what the reader would not open stays out.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kSampleIssue = std::string(ZARA10_BUILD_DIR) + "/sample-issue";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A stand-in for the browser build: four files of known content.
void FakeWebBuild(const fs::path& dir) {
  fs::create_directories(dir);
  for (const char* name : {"index.html", "zara10.js", "zara10.wasm", "service_worker.js"}) {
    std::ofstream(dir / name) << "browser build: " << name;
  }
}

TEST(ExportWeb, TheReaderWithTheIssueAndItsManifest) {
  test::ScratchDir work;
  fs::path issue = work / "issue", web = work / "web", out = work / "out";
  fs::create_directories(issue);
  fs::copy(kSampleIssue + "/DAT", issue / "dat", fs::copy_options::recursive);
  fs::copy(kSampleIssue + "/GFX", issue / "GFX", fs::copy_options::recursive);
  // A file the reader would read through a link out of the folder.
  std::ofstream(work / "secret") << "not the issue's";
  fs::remove(issue / "dat" / "HOBBIT.DAT");
  fs::create_symlink(work / "secret", issue / "dat" / "HOBBIT.DAT");
  // A file too large to be the issue's (sparse: nothing is written).
  fs::resize_file(issue / "GFX" / "BANK.PCX", (64u << 20) + 1);
  FakeWebBuild(web);

  test::RunResult result = test::RunProgram(
      {ZARA10_TOOL, "export", "--web", "--web-files", web.string(), issue.string(), out.string()});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("DAT\\HOBBIT.DAT"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("GFX\\BANK.PCX ("), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("larger than 64 MiB"), std::string::npos) << result.err;
  for (const char* name : {"index.html", "zara10.js", "zara10.wasm"}) {
    EXPECT_EQ(Read(out / "read" / name), "browser build: " + std::string(name));
  }
  // The reader's names, found in the folder whatever their case.
  EXPECT_EQ(Read(out / "read" / "DAT" / "BEVEZET.DAT"), Read(issue / "dat" / "BEVEZET.DAT"));
  EXPECT_FALSE(fs::exists(out / "read" / "DAT" / "HOBBIT.DAT"));
  EXPECT_FALSE(fs::exists(out / "read" / "GFX" / "BANK.PCX"));
  std::string manifest = Read(out / "read" / "manifest.json");
  EXPECT_NE(manifest.find("\"DAT/BEVEZET.DAT\""), std::string::npos);
  EXPECT_NE(manifest.find("\"GFX/HOBBIT.PCX\""), std::string::npos);
  EXPECT_EQ(manifest.find("HOBBIT.DAT"), std::string::npos);
  EXPECT_EQ(manifest.find("BANK.PCX"), std::string::npos);
  EXPECT_NE(Read(out / "index.html").find("href=\"read/index.html\""), std::string::npos);
  // Compressed copies beside what compresses (the stand-in build does not).
  for (const char* name : {"DAT/BEVEZET.DAT.gz", "DAT/BEVEZET.DAT.br", "manifest.json.br"}) {
    EXPECT_TRUE(fs::exists(out / "read" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(out / "read" / "zara10.wasm.gz"));
  // Installable: the web app manifest and its icons, drawn from the issue.
  std::string app = Read(out / "read" / "zara10.webmanifest");
  for (const char* field : {"\"lang\": \"hu\"", "\"display\": \"standalone\"",
                            "\"start_url\": \"./index.html\"", "icons/zara10-512.png"}) {
    EXPECT_NE(app.find(field), std::string::npos) << field;
  }
  EXPECT_EQ(Read(out / "read" / "icons" / "zara10-512.png").substr(1, 3), "PNG");
  // Offline: the build's worker, after what it keeps (read/ but the
  // compressed copies) and a version of their content.
  std::string worker = Read(out / "read" / "zara10-sw.js");
  EXPECT_EQ(worker.substr(worker.size() - 32), "browser build: service_worker.js");
  for (const char* kept : {"\"index.html\"", "\"DAT/BEVEZET.DAT\"", "\"manifest.json\"",
                           "\"zara10.webmanifest\"", "\"icons/zara10-192.png\""}) {
    EXPECT_NE(worker.find(kept), std::string::npos) << kept;
  }
  EXPECT_EQ(worker.find(".gz\""), std::string::npos);
  EXPECT_EQ(worker.find("HOBBIT.DAT"), std::string::npos);
}

// The worker's version is its files' content: the same issue gives the same
// worker, a changed article another.
TEST(ExportWeb, TheOfflineVersionFollowsTheContent) {
  test::ScratchDir work;
  fs::path issue = work / "issue", web = work / "web";
  fs::copy(kSampleIssue, issue, fs::copy_options::recursive);
  FakeWebBuild(web);
  auto version = [&](const char* out) {
    test::RunResult result = test::RunProgram(
        {ZARA10_TOOL, "export", "--web", "--web-files", web.string(), issue.string(), work / out});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::string worker = Read(fs::path(work / out) / "read" / "zara10-sw.js");
    size_t at = worker.find("const VERSION = '");
    return at == std::string::npos ? std::string() : worker.substr(at + 17, 64);
  };
  std::string first = version("a");
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(version("b"), first);
  std::ofstream(issue / "DAT" / "ARENA.DAT", std::ios::app) << "x";
  EXPECT_NE(version("c"), first);
}

TEST(ExportWeb, TheSingleFileHoldsThePageTheProgramAndThePack) {
  test::ScratchDir work;
  fs::path web = work / "web", out = work / "issue.html";
  fs::create_directories(web);
  std::ofstream(web / "index.html")
      << "<head>\n<link rel=\"preload\" href=\"zara10.wasm\" as=\"fetch\" crossorigin>\n"
         "</head><body><script src=\"zara10.js\"></script></body>\n";
  std::ofstream(web / "zara10.js") << "say('</script>');";
  std::ofstream(web / "zara10.wasm") << "program";
  std::ofstream(web / "service_worker.js") << "worker";
  test::RunResult result =
      test::RunProgram({ZARA10_TOOL, "export", "--web", "--single-file", "--web-files",
                        web.string(), kSampleIssue, out.string()});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::string page = Read(out);
  EXPECT_EQ(page.find("rel=\"preload\""), std::string::npos);
  EXPECT_EQ(page.find("src=\"zara10.js\""), std::string::npos);
  EXPECT_NE(page.find("<script id=\"zara10-packed\" type=\"application/octet-stream\">"),
            std::string::npos);
  EXPECT_NE(page.find("say('<\\/script>');"), std::string::npos);
  // Nothing beside it to install or keep: its icon is inside it.
  EXPECT_EQ(page.find("zara10-sw"), std::string::npos);
  EXPECT_NE(page.find("<link rel=\"icon\" type=\"image/png\" href=\"data:image/png;base64,"),
            std::string::npos);
  // Only the one file: no folder beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 2);
}

TEST(ExportWeb, NoBrowserBuildIsAClearError) {
  test::ScratchDir work;
  test::RunResult result = test::RunProgram(
      {ZARA10_TOOL, "export", "--web", "--web-files", work / "none", kSampleIssue, work / "out"});
  // Refused before anything is written, as a missing issue folder is.
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("no browser build in"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(work / "out"));
  result = test::RunProgram({ZARA10_TOOL, "export", "--single-file", kSampleIssue, work / "o"});
  EXPECT_EQ(result.exit_code, 2);
  result = test::RunProgram(
      {ZARA10_TOOL, "export", "--web-files", work.path(), kSampleIssue, work / "o"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("usage: zara10-tool export"), std::string::npos) << result.err;
}

}  // namespace

namespace {

// AddressSanitizer holds freed memory back for a while (its quarantine): a
// sanitized build is allowed the benchmarks' bound instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakKiB = 256 * 1024;
#else
constexpr long kPeakKiB = 64 * 1024;
#endif

// Articles of 64 MiB (sparse) go through one at a time: the peak memory of
// either export stays far below the four of them.
TEST(ExportWeb, LargeArticlesGoThroughInBoundedMemory) {
  test::ScratchDir work;
  fs::path issue = work / "issue", web = work / "web";
  fs::copy(kSampleIssue, issue, fs::copy_options::recursive);
  for (const char* name : {"BEVEZET.DAT", "HOBBIT.DAT", "ARENA.DAT", "ROVID.DAT"}) {
    fs::resize_file(issue / "DAT" / name, 64u << 20);
  }
  FakeWebBuild(web);
  std::ofstream(web / "index.html") << "<body><script src=\"zara10.js\"></script></body>\n";
  const std::vector<std::vector<std::string>> runs = {
      {"--single-file", issue.string(), work / "one.html"}, {issue.string(), work / "out"}};
  for (const auto& args : runs) {
    std::vector<std::string> argv = {ZARA10_TOOL, "export", "--web", "--web-files", web.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    test::RunResult result = test::RunProgram(argv);
    ASSERT_EQ(result.exit_code, 0) << result.err;
  }
  EXPECT_EQ(fs::file_size(fs::path(work / "out") / "read" / "DAT" / "HOBBIT.DAT"), 64u << 20);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, kPeakKiB) << "KiB at the peak of the larger run";
}

}  // namespace
