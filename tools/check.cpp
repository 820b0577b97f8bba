// zara10-tool check DIR: every problem of an issue directory, one line each.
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

namespace tool {
namespace {

constexpr size_t kMaxArticleLines = 32767;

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

// Reads the file a DOS path names, or reports why there is none.
bool ReadIssueFile(const std::string& dir, const IssueFile& file, std::string& bytes,
                   Report& report) {
  std::string path = FindInIssue(dir, file.dos_path);
  std::string where = file.dos_path + " (" + file.named_by + ")";
  std::error_code error;
  if (path.empty()) {
    report.Problem(where, "missing");
    return false;
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    report.Problem(where, "not a file");
    return false;
  }
  std::string message;
  if (!ReadFileBytes(path, bytes, message)) {
    report.Problem(where, message);
    return false;
  }
  return true;
}

// A stored byte 0 has no character of its own: the reader shows the table's
// length byte for it, so no packed article holds one.
void CheckStoredBytes(const std::string& where, const std::string& bytes, Report& report) {
  size_t line = 1;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r') {
      ++line;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\0') {
      report.Problem(where, "line " + std::to_string(line) +
                                ": a stored byte 0, which no character can be stored as");
    }
  }
}

void CheckArticle(const std::string& dir, const IssueFile& file, Report& report) {
  std::string bytes;
  if (!ReadIssueFile(dir, file, bytes, report)) return;
  std::string where = file.dos_path;
  std::vector<size_t> long_lines;
  std::string text = UnpackArticle(bytes, &long_lines);
  for (size_t line : long_lines) {
    report.Problem(where, "line " + std::to_string(line) + " is longer than 80 characters");
  }
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  if (lines > kMaxArticleLines) {
    report.Problem(where, "more than 32767 lines (" + std::to_string(lines) + ")");
  }
  CheckStoredBytes(where, bytes, report);
}

uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

void CheckPicture(const std::string& dir, const IssueFile& file, Report& report) {
  std::string bytes;
  if (!ReadIssueFile(dir, file, bytes, report)) return;
  std::string where = file.dos_path;
  if (bytes.size() < 128 + 769) {
    report.Problem(where, "too short for a picture with a palette (" +
                              std::to_string(bytes.size()) + " bytes)");
    return;
  }
  if (bytes[0] != '\x0a' || bytes[2] != '\x01') report.Problem(where, "not a run-length PCX file");
  int width = Word(bytes, 8) - Word(bytes, 4) + 1, height = Word(bytes, 10) - Word(bytes, 6) + 1;
  if (width != 320 || height != 200) {
    report.Problem(where,
                   "is " + std::to_string(width) + "x" + std::to_string(height) + ", not 320x200");
  }
  if (bytes[3] != 8)
    report.Problem(where, "has " + std::to_string(bytes[3]) + " bits per pixel, not 8");
  if (bytes[65] != 1) report.Problem(where, "has " + std::to_string(bytes[65]) + " planes, not 1");
  if (Word(bytes, 66) < 320) report.Problem(where, "has fewer than 320 bytes per line");
  if (bytes[bytes.size() - 769] != '\x0c')
    report.Problem(where, "has no 256-colour palette at its end");
}

int RunCheck(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: zara10-tool check DIR\n");
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(args[0], error)) {
    std::fprintf(stderr, "zara10-tool: no issue directory '%s'\n", args[0].c_str());
    return 2;
  }
  Report report;
  std::set<std::string> seen;
  for (const IssueFile& article : IssueArticles()) {
    if (seen.insert(article.dos_path).second) CheckArticle(args[0], article, report);
  }
  for (const IssueFile& picture : IssuePictures()) {
    if (seen.insert(picture.dos_path).second) CheckPicture(args[0], picture, report);
  }
  return report.count() == 0 ? 0 : 1;
}

const ToolCommand kCheck("check", "check DIR",
                         "every problem of an issue directory, one line each; exit 1 when any",
                         RunCheck);

}  // namespace
}  // namespace tool
