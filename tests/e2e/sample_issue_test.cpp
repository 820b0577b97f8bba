// The bundled sample issue, as the build makes it: clean by the checker, and
// every article and every picture the menus offer opens in the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/shell_support.h"
#include "shell/catalogue.h"
#include "support/harness.h"
#include "viewer/article.h"

namespace {

const std::string kSampleIssue = std::string(ZARA10_BUILD_DIR) + "/sample-issue";

// A writable copy of the sample issue with settings that ask nothing.
void CopySampleIssue(const test::ScratchDir& dir, uint8_t pictures) {
  std::filesystem::copy(kSampleIssue + "/DAT", dir / "DAT");
  std::filesystem::copy(kSampleIssue + "/GFX", dir / "GFX");
  dir.Write("ZARA10.CFG", shell_test::DefaultSettingsFile(0, pictures));
}

// The position of the entry that leads to a group from the top menu.
int TopMenuPosition(int group) {
  int position = 0;
  for (int i = 1; i <= CatalogueScanned; ++i) {
    if (MenuCatalogue[i].Group != 1) continue;
    ++position;
    if (MenuCatalogue[i].Kind == KindGroup && TargetNumber(MenuCatalogue[i]) == group)
      return position;
  }
  return 0;
}

std::string Select(int position) {
  return " Home" + shell_test::Times(position - 1, "Down") + "Enter ";
}

struct Opened {
  int index;
  std::string dump;
};

TEST(SampleIssue, CheckerFindsItClean) {
  test::RunResult result = test::RunTool({"check", kSampleIssue});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "ok: 40 articles, 17 pictures\n");
}

TEST(SampleIssue, EveryArticleOpensWithText) {
  FillCatalogue();
  test::ScratchDir dir;
  CopySampleIssue(dir, 0);
  std::string script;
  std::vector<Opened> opened;
  for (int group = 1; group <= 9; ++group) {
    if (group > 1) script += Select(TopMenuPosition(group));
    int position = 0;
    for (int i = 1; i <= CatalogueScanned; ++i) {
      const MenuEntry& entry = MenuCatalogue[i];
      if (entry.Group != group) continue;
      ++position;
      if (entry.Kind != KindArticle && entry.Kind != KindArticleNoPrint) continue;
      std::string name = "article" + std::to_string(i);
      script += Select(position) + " screen " + name + ".txt Esc ";
      opened.push_back({i, name + ".txt"});
    }
    if (group > 1) script += " Esc ";
  }
  test::RunResult result = test::RunReader(dir, script + " Esc");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ASSERT_EQ(opened.size(), 40u);
  for (const Opened& article : opened) {
    std::vector<std::string> rows = test::ScreenLines(dir.Read(article.dump));
    ASSERT_EQ(rows.size(), 25u) << article.dump;
    std::string title = platform::CodePageToUtf8(MenuCatalogue[article.index].Title.View());
    EXPECT_NE(rows[0].find(title), std::string::npos) << "title bar of entry " << article.index;
    int text_rows = 0;
    for (int row = 1; row <= 23; ++row)
      text_rows += rows[row].find_first_not_of(' ') != std::string::npos;
    EXPECT_GE(text_rows, 10) << "entry " << article.index << " shows too little text";
  }
}

// Every picture the menus and the articles offer is there and decodes to a
// picture with colours: the DAC after the fade-in is not all black.
TEST(SampleIssue, EveryPictureShows) {
  FillCatalogue();
  test::ScratchDir dir;
  CopySampleIssue(dir, 1);
  // The title picture comes first.
  std::string script = " vga title.vga Space ";
  std::vector<std::string> dumps = {"title.vga"};
  int gallery = TopMenuPosition(3);
  script += Select(gallery);
  int position = 0;
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    if (entry.Group != 3) continue;
    ++position;
    int shown = entry.Kind == KindPicture ? 1 : entry.Kind == KindPictureSeries ? 4 : 0;
    if (shown) script += Select(position);
    for (int n = 0; n < shown; ++n) {
      std::string name = "picture" + std::to_string(i) + "_" + std::to_string(n) + ".vga";
      script += " vga " + name + " Space ";
      dumps.push_back(name);
    }
  }
  script += " Esc ";
  // The articles with pictures: K in the article.
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    CountedString<255> path;
    path.Assign(entry.Target.View());
    if (entry.Kind != KindArticle || PictureForArticle(path).Empty()) continue;
    int in_group = 0;
    for (int j = 1; j <= i; ++j) in_group += MenuCatalogue[j].Group == entry.Group;
    std::string name = "article" + std::to_string(i) + ".vga";
    script += Select(TopMenuPosition(entry.Group)) + Select(in_group) + " 'K' vga " + name +
              " Space Esc Esc ";
    dumps.push_back(name);
  }
  test::RunResult result = test::RunReader(dir, script + " Esc", {"--seed=7"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;
  ASSERT_EQ(dumps.size(), 1u + 5 + 3 + 4);
  for (const std::string& name : dumps) {
    std::string vga = dir.Read(name);
    ASSERT_EQ(vga.size(), 64000u + 768u) << name;
    EXPECT_NE(vga.substr(64000).find_first_not_of('\0'), std::string::npos) << name << " is black";
  }
}

}  // namespace
