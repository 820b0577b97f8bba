#include "issue_files.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/codepage.h"
#include "shell/catalogue.h"
#include "viewer/article.h"

namespace tool {
namespace {

// The pictures the program names outside the catalogue.
constexpr const char* kTitlePictures[] = {"GFX\\K10SR2.PCX", "GFX\\K10CYBER.PCX",
                                          "GFX\\K10MAGUS.PCX", "GFX\\K10TF.PCX", "GFX\\LOG.PCX"};
constexpr const char* kSeriesPictures[] = {"GFX\\JOSKA1.PCX", "GFX\\JOSKA2.PCX", "GFX\\JOSKA3.PCX"};

std::string TitleOf(const MenuEntry& entry) {
  return platform::CodePageToUtf8(entry.Title.View());
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<IssueFile> IssueArticles() {
  FillCatalogue();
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
  FillCatalogue();
  std::vector<IssueFile> pictures;
  for (const char* path : kTitlePictures) pictures.push_back({path, "title picture"});
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    if (entry.Kind == KindPicture || entry.Kind == KindPictureSeries) {
      pictures.push_back({std::string(entry.Target.View()), TitleOf(entry)});
    }
    if (entry.Kind == KindPictureSeries) {
      for (const char* path : kSeriesPictures) pictures.push_back({path, TitleOf(entry)});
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
  std::filesystem::path here = dir;
  std::string_view rest = dos_path;
  std::error_code error;
  while (!rest.empty()) {
    size_t cut = rest.find('\\');
    std::string name(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return "";
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator(here, error)) {
      if (Upper(entry.path().filename().string()) == Upper(name)) {
        found = entry.path();
        break;
      }
    }
    if (found.empty()) return "";
    here = found;
  }
  return here.string();
}

}  // namespace tool
