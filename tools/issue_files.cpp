#include "issue_files.h"

#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "viewer/article.h"

namespace tool {
namespace {

std::string TitleOf(const MenuEntry& entry) {
  return platform::CodePageToUtf8(entry.Title.View());
}

}  // namespace

void LoadCatalogue() {
  static bool filled = false;
  if (!filled) FillCatalogue();
  filled = true;
}

std::vector<IssueFile> IssueArticles() {
  LoadCatalogue();
  std::vector<IssueFile> articles;
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    std::string target(entry.Target.View());
    if (entry.Kind == KindArticle || entry.Kind == KindArticleNoPrint) {
      articles.push_back({target, TitleOf(entry)});
    } else if (entry.Kind == KindArticleSuffixed) {
      articles.push_back({target + "1", TitleOf(entry)});
    }
  }
  return articles;
}

std::vector<IssueFile> IssuePictures() {
  LoadCatalogue();
  std::vector<IssueFile> pictures;
  for (const TitlePictureShare& share : TitlePictures)
    pictures.push_back({share.File, "title picture"});
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    if (entry.Kind == KindPicture || entry.Kind == KindPictureSeries) {
      pictures.push_back({std::string(entry.Target.View()), TitleOf(entry)});
    }
    if (entry.Kind == KindPictureSeries) {
      for (const char* path : SeriesPictures) pictures.push_back({path, TitleOf(entry)});
    }
  }
  for (const IssueFile& article : IssueArticles()) {
    CountedString<255> path;
    path.Assign(article.dos_path);
    CountedString<20> picture = PictureForArticle(path);
    if (!picture.Empty()) pictures.push_back({std::string(picture.View()), article.named_by});
  }
  return pictures;
}

std::string FindInIssue(const std::string& dir, const std::string& dos_path) {
  uint16_t error = 0;
  std::string path = platform::ResolveDosPathIn(dir, dos_path, false, error);
  return error == 0 ? path : "";
}

}  // namespace tool
