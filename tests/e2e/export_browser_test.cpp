// The HTML export opened in a real browser (headless Chromium): from the
// index page to a submenu, from there to an article, whose text is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/harness.h"

namespace {

const std::string kSampleIssue = std::string(ZARA10_BUILD_DIR) + "/sample-issue";

// The document as the browser built it from the file.
std::string BrowserDom(const test::ScratchDir& dir, const std::string& page) {
  std::vector<std::string> argv = {"/usr/bin/chromium",
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + (dir / "browser-profile")};
  // Chromium refuses to start as root without this; users never run tests as root.
  if (geteuid() == 0) argv.push_back("--no-sandbox");
  argv.push_back("--dump-dom");
  argv.push_back("file://" + (dir / ("html/" + page)));
  test::RunResult result = test::RunProgram(argv);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.out;
}

// The href of the link whose text is exactly `text`.
std::string LinkTo(const std::string& dom, const std::string& text) {
  std::smatch match;
  std::regex link("<a href=\"([^\"]+)\">" +
                  std::regex_replace(text, std::regex(R"([.()\[\]*+?^$|\\])"), R"(\$&)") + "</a>");
  return std::regex_search(dom, match, link) ? match[1].str() : "";
}

TEST(ExportInBrowser, IndexLeadsToSubmenuAndArticle) {
  ZARA10_NEEDS(std::filesystem::exists("/usr/bin/chromium"), "needs chromium (scripts/setup test)");
  test::ScratchDir dir;
  test::RunResult exported = test::RunTool({"export", kSampleIssue, dir / "html"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;

  std::string index = BrowserDom(dir, "index.html");
  EXPECT_NE(index.find("<meta charset=\"utf-8\">"), std::string::npos);
  std::string submenu = LinkTo(index, "Lapszemle (fanti newsok)");
  ASSERT_FALSE(submenu.empty()) << index;

  std::string menu = BrowserDom(dir, submenu);
  std::string article = LinkTo(menu, "Keeper 3. - Velund");
  ASSERT_FALSE(article.empty()) << menu;

  std::string page = BrowserDom(dir, article);
  EXPECT_NE(page.find("<p>A Keeper egy kis csoport lapja"), std::string::npos) << page;
  EXPECT_NE(page.find("href=\"" + submenu + "\""), std::string::npos) << "no way back";
}

TEST(ExportInBrowser, ArticlePictureIsAPng) {
  test::ScratchDir dir;
  ASSERT_EQ(test::RunTool({"export", kSampleIssue, dir / "html"}).exit_code, 0);
  std::string png = dir.Read("html/gfx/HOBBIT.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR: width and height, big-endian, at bytes 16 and 20.
  auto word = [&](size_t at) {
    return static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
           static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]);
  };
  EXPECT_EQ(word(16), 320);
  EXPECT_EQ(word(20), 200);
  std::string page = dir.Read("html/entry67.html");
  EXPECT_NE(page.find("<img src=\"gfx/HOBBIT.png\""), std::string::npos) << "the article shows it";
}

}  // namespace

namespace {

// Every page passes HTML Tidy without a warning.
TEST(ExportInBrowser, EveryPageIsValidHtml) {
  test::ScratchDir dir;
  ASSERT_EQ(test::RunTool({"export", kSampleIssue, dir / "html"}).exit_code, 0);
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "html")) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    test::RunResult tidy = test::RunProgram({"/usr/bin/tidy", "-q", "-e", entry.path().string()});
    EXPECT_EQ(tidy.exit_code, 0) << entry.path() << "\n" << tidy.err;
  }
  EXPECT_GT(pages, 50);
}

}  // namespace
