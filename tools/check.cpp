// zara10-tool check DIR: every problem of an issue directory, one line each.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"
#include "issue_files.h"
#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

class Report {
 public:
  void Problem(const std::string& where, const std::string& what) {
    std::printf("%s: %s\n", where.c_str(), what.c_str());
    ++count_;
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// Opens the file a DOS path names as the reader would, or reports why the
// reader cannot (a link out of the folder, a FIFO, ...). A file with more
// than one hard link may share its bytes with a file elsewhere, which
// nobody can tell from here: a publisher should look.
platform::BeneathFd OpenChecked(const std::string& dir, const IssueFile& file, Report& report) {
  IssueFileOpen open = OpenIssueFile(dir, file.dos_path);
  if (!open.fd) {
    report.Problem(file.dos_path + " (" + file.named_by + ")", open.problem);
    return {};
  }
  struct stat info {};
  if (fstat(open.fd.get(), &info) == 0 && info.st_nlink > 1) {
    report.Problem(file.dos_path, "has " + std::to_string(info.st_nlink) +
                                      " hard links: the same bytes may be a file elsewhere too");
  }
  return std::move(open.fd);
}

// What the lines of an article need: the viewer's width, no stored byte 0
// (it has no character of its own: the reader shows the table's length
// byte for it, so no packed article holds one), at most 32,767 lines.
struct ArticleCheck {
  std::string where;
  Report* report;
  bool too_many = false;
};

bool CheckLine(const StoredLine& line, void* context) {
  auto& check = *static_cast<ArticleCheck*>(context);
  if (line.number > kMaxArticleLines) {
    check.too_many = true;
    return false;  // the reader reads no further, nor do we
  }
  std::string at = "line " + std::to_string(line.number);
  if (line.length > kArticleWidth) {
    check.report->Problem(check.where, at + " is longer than 80 characters");
  }
  if (line.first_zero != 0) {
    check.report->Problem(check.where,
                          at + ": a stored byte 0, which no character can be stored as");
  }
  return true;
}

void CheckArticle(const std::string& dir, const IssueFile& file, Report& report) {
  platform::BeneathFd fd = OpenChecked(dir, file, report);
  if (!fd) return;
  ArticleCheck check{file.dos_path, &report};
  StoredLines lines(CheckLine, &check);
  // As far as the reader reads an article, and no further.
  bool cut = false;
  if (!ReadBounded(
          fd.get(), platform::kMaxTextBytes,
          [&](std::string_view piece) { return lines.Feed(piece); }, cut)) {
    report.Problem(file.dos_path, "read error");
    return;
  }
  lines.Finish();
  if (check.too_many) report.Problem(file.dos_path, "more than 32767 lines");
  if (cut) {
    report.Problem(file.dos_path, "larger than " + std::to_string(platform::kMaxTextBytes >> 20) +
                                      " MiB: read as far as that, as the reader does");
  }
}

// The printer file the reader appends to: a link out of the folder or a
// second name of a file elsewhere would take the printouts there (the
// reader prints into neither).
void CheckPrinterFile(const std::string& dir, Report& report) {
  IssueFileOpen open = OpenIssueFile(dir, "LPT1.PRN");
  if (!open.fd) {
    if (open.problem != "missing") report.Problem("LPT1.PRN", open.problem);
    return;
  }
  struct stat info {};
  if (fstat(open.fd.get(), &info) == 0 && info.st_nlink > 1) {
    report.Problem("LPT1.PRN", "has " + std::to_string(info.st_nlink) +
                                   " hard links: it may be a file elsewhere too, so the reader "
                                   "prints nothing into it");
  }
}

// What the reader set aside in the folder (its state lives there unless
// told otherwise): told, but no problem of the issue's.
void ListKeptFiles(const std::string& dir) {
  struct Kept {
    std::string name;
    const char* what;
  };
  std::vector<Kept> kept;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string(), upper;
    for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    for (const char* family : {"UNREAD", "KEPT"}) {
      std::string stem = family;
      if (upper.rfind(stem, 0) != 0) continue;
      std::string rest = upper.substr(stem.size());
      if (rest.size() == 5 && rest[0] >= '1' && rest[0] <= '9') rest = rest.substr(1);
      bool unread = stem == "UNREAD";
      if (rest == ".KJL" || (unread && rest == ".CFG")) {
        kept.push_back({name, !unread          ? "bookmarks that the reader's next run takes in"
                              : rest == ".KJL" ? "a ZARA10.KJL that could not be read"
                                               : "a ZARA10.CFG that could not be read"});
      }
    }
  }
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.name < b.name; });
  for (const Kept& file : kept) {
    std::printf("%s: kept aside: %s\n", platform::ShownName(file.name).c_str(), file.what);
  }
}

uint16_t Word(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The header and the byte before the last 768: what a picture must hold,
// read where it lies whatever the file's size.
void CheckPicture(const std::string& dir, const IssueFile& file, Report& report) {
  platform::BeneathFd fd = OpenChecked(dir, file, report);
  if (!fd) return;
  std::string where = file.dos_path;
  struct stat info {};
  uint8_t header[128], marker = 0;
  if (fstat(fd.get(), &info) != 0 || info.st_size < 128 + 769) {
    report.Problem(where, "too short for a picture with a palette (" +
                              std::to_string(info.st_size) + " bytes)");
    return;
  }
  if (pread(fd.get(), header, sizeof header, 0) != sizeof header ||
      pread(fd.get(), &marker, 1, info.st_size - 769) != 1) {
    report.Problem(where, "read error");
    return;
  }
  if (header[0] != 0x0a || header[2] != 0x01) report.Problem(where, "not a run-length PCX file");
  int width = Word(header, 8) - Word(header, 4) + 1,
      height = Word(header, 10) - Word(header, 6) + 1;
  if (width != 320 || height != 200) {
    report.Problem(where,
                   "is " + std::to_string(width) + "x" + std::to_string(height) + ", not 320x200");
  }
  if (header[3] != 8)
    report.Problem(where, "has " + std::to_string(header[3]) + " bits per pixel, not 8");
  if (header[65] != 1)
    report.Problem(where, "has " + std::to_string(header[65]) + " planes, not 1");
  if (Word(header, 66) < 320) report.Problem(where, "has fewer than 320 bytes per line");
  if (marker != 0x0c) report.Problem(where, "has no 256-colour palette at its end");
}

}  // namespace

int RunCheck(const Invocation& invocation) {
  const std::vector<std::string>& args = invocation.paths;
  std::error_code error;
  if (!std::filesystem::is_directory(args[0], error)) {
    Say("no issue directory " + platform::Quoted(args[0]));
    return kExitRefused;
  }
  Report report;
  std::set<std::string> seen;
  int articles = 0, pictures = 0;
  for (const IssueFile& article : IssueArticles()) {
    if (!seen.insert(article.dos_path).second) continue;
    CheckArticle(args[0], article, report);
    ++articles;
  }
  for (const IssueFile& picture : IssuePictures()) {
    if (!seen.insert(picture.dos_path).second) continue;
    CheckPicture(args[0], picture, report);
    ++pictures;
  }
  CheckPrinterFile(args[0], report);
  ListKeptFiles(args[0]);
  if (report.count() > 0) return kExitFailed;
  // A clean issue says so, and what was looked at.
  std::printf("ok: %d articles, %d pictures\n", articles, pictures);
  return 0;
}

}  // namespace tool
