#include "export_web.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "file_bytes.h"
#include "issue_files.h"

namespace tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWebFiles[] = {"index.html", "zara10.js", "zara10.wasm"};

bool HoldsWebBuild(const fs::path& dir) {
  std::error_code error;
  for (const char* name : kWebFiles) {
    if (!fs::is_regular_file(dir / name, error)) return false;
  }
  return true;
}

bool Copy(const fs::path& from, const fs::path& to, std::string& message) {
  std::string bytes;
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  if (error) {
    message = "cannot create " + to.parent_path().string() + ": " + error.message();
    return false;
  }
  return ReadFileBytes(from.string(), bytes, message) &&
         WriteFileBytes(to.string(), bytes, message);
}

// Manifest paths are JSON strings of plain names; the issue's file names are
// DOS names, but a quote or a backslash is escaped all the same.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

// Every file the reader can open, as this issue folder holds it (its own
// spelling), relative to the folder; each once.
std::vector<std::string> IssueFilesFound(const std::string& issue_dir) {
  std::vector<IssueFile> wanted = IssueArticles();
  for (const IssueFile& picture : IssuePictures()) wanted.push_back(picture);
  std::set<std::string> found;
  for (const IssueFile& file : wanted) {
    std::string path = FindInIssue(issue_dir, file.dos_path);
    if (path.empty()) {
      std::fprintf(stderr, "zara10-tool: warning: %s (%s) is missing; left out\n",
                   file.dos_path.c_str(), file.named_by.c_str());
      continue;
    }
    found.insert(fs::path(path).lexically_relative(issue_dir).generic_string());
  }
  return {found.begin(), found.end()};
}

}  // namespace

std::string DefaultWebFiles() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    fs::path installed = exe.parent_path().parent_path() / "share" / "zara10" / "web";
    if (HoldsWebBuild(installed)) return installed.string();
  }
  fs::path built = fs::path(ZARA10_SOURCE_DIR) / "build-web" / "web";
  return HoldsWebBuild(built) ? built.string() : std::string();
}

bool ExportWebReader(const std::string& issue_dir, const std::string& web_files,
                     const std::string& out_dir, std::string& message) {
  if (!HoldsWebBuild(web_files)) {
    message = "no browser build in '" + web_files +
              "' (index.html, zara10.js, zara10.wasm; build it with "
              "cmake --preset web && cmake --build build-web)";
    return false;
  }
  for (const char* name : kWebFiles) {
    if (!Copy(fs::path(web_files) / name, fs::path(out_dir) / name, message)) return false;
  }
  std::string manifest = "{\"files\": [";
  bool first = true;
  for (const std::string& relative : IssueFilesFound(issue_dir)) {
    if (!Copy(fs::path(issue_dir) / relative, fs::path(out_dir) / relative, message)) return false;
    manifest += (first ? "\n  " : ",\n  ") + JsonString(relative);
    first = false;
  }
  manifest += "\n]}\n";
  return WriteFileBytes((fs::path(out_dir) / "manifest.json").string(), manifest, message);
}

}  // namespace tool
