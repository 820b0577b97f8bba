/*
 * Names the files that the reader's catalogue refers to, and opens one of them by its DOS path
 * inside an issue folder. The lists build on each other: some pictures are found by going through
 * the articles again, and the joint list puts the articles first and drops repeats. All of them
 * rest on the global catalogue, which is filled before it is read. Opening is a separate path: the
 * name is looked up beneath a folder descriptor kept for the run, and a failure is turned into
 * words for a report.
 */
#include "issue_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "common/entry_article.h"
#include "platform/codepage.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/shown_name.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "viewer/article.h"

namespace tool {
namespace {

std::string TitleOf(const MenuEntry& entry) {
  return platform::CodePageToUtf8(entry.Title.View());
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  return "not a regular file";
}

// The link check comes before the failure code: a way out of the folder may arrive here as
// LeadsOutside or as a plain not-found, and the switch calls both just "missing".
std::string Describe(const platform::DosEntry& entry, platform::OpenFailure failure) {
  platform::LinkOut out;
  if (entry.root && !entry.relative.empty() &&
      platform::FindLinkOut(entry.root.get(), entry.relative, out)) {
    std::string link = platform::ShownName(out.link) + " -> " + platform::ShownName(out.target);
    if (out.loop) return "links that go round in a circle: " + link;
    return "a link out of the issue folder: " + link;
  }
  switch (failure) {
    case platform::OpenFailure::None:
      return "";
    case platform::OpenFailure::NotFound:
    case platform::OpenFailure::PathNotFound:
    case platform::OpenFailure::LeadsOutside:
      return "missing";
    case platform::OpenFailure::NotRegular: {
      struct stat info {};
      // Flags of 0 make fstatat follow links, so the kind reported is that of the file a link
      // leads to. The name is looked up a second time here and may be gone by now, hence the
      // general answer.
      if (fstatat(entry.root.get(), entry.relative.c_str(), &info, 0) != 0) return "not a file";
      return std::string(KindOf(info.st_mode)) + ", not a file";
    }
    case platform::OpenFailure::Denied:
      return "cannot be read (permission denied)";
    case platform::OpenFailure::TooManyOpen:
      return "cannot be opened (too many open files)";
    case platform::OpenFailure::NoSpace:
      return "cannot be opened (no space)";
    case platform::OpenFailure::Exists:
      return "cannot be opened";
  }
  return "cannot be opened";
}

// The issue folder, opened once for the whole run: every file is then
// found beneath this descriptor, whatever the folder's name comes to lead
// to meanwhile (a folder or a parent swapped for a link).
int IssueFolder(const std::string& dir) {
  static std::map<std::string, platform::BeneathFd> opened;
  auto found = opened.find(dir);
  // What OpenRoot gives is kept even when it failed, so a folder is tried once per spelling of its
  // name. The descriptor returned still belongs to the map, and callers must not close it.
  if (found == opened.end()) found = opened.emplace(dir, platform::OpenRoot(dir)).first;
  return found->second.get();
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
    EntryArticle article;
    if (ArticleOfEntry(entry, article)) {
      articles.push_back({std::string(article.Path.View()), TitleOf(entry)});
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
    // A series entry has passed the test above too, so its own Target comes first and the fixed
    // pictures follow under the same title.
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

std::vector<IssueFile> IssueFiles() {
  std::vector<IssueFile> all = IssueArticles(), files;
  for (IssueFile& picture : IssuePictures()) all.push_back(std::move(picture));
  std::set<std::string> seen;
  for (IssueFile& file : all) {
    // insert copies the path before file is moved from, and its second is true only for a path not
    // seen yet. Paths are compared exactly, so two spellings that differ in case count as two
    // files.
    if (seen.insert(file.dos_path).second) files.push_back(std::move(file));
  }
  return files;
}

IssueFileOpen OpenIssueFile(const std::string& dir, const std::string& dos_path) {
  IssueFileOpen open;
  platform::DosEntry entry;
  uint16_t code = platform::FindDosEntryAt(IssueFolder(dir), dir, dos_path, false, entry);
  if (code == 0) {
    open.fd = platform::OpenDosEntry(entry, O_RDONLY);
    if (open.fd) return open;
    open.problem = Describe(entry, open.fd.failure());
  } else {
    // Not found on the way: entry.relative ends at the folder that was
    // not there, or that leads out.
    open.problem =
        Describe(entry, code == platform::kPathNotFound ? platform::OpenFailure::PathNotFound
                                                        : platform::OpenFailure::NotFound);
  }
  return open;
}

}  // namespace tool
