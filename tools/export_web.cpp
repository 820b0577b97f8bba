#include "export_web.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "file_bytes.h"
#include "issue_files.h"
#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/shown_name.h"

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
    message =
        "cannot create " + platform::ShownName(to.parent_path().string()) + ": " + error.message();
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

void LeftOut(const IssueFile& file, const std::string& problem) {
  // A missing file is missed by the page's reader as by the native one.
  if (problem == "missing") return;
  std::fprintf(stderr, "zara10-tool: warning: %s (%s): left out of read/: %s\n",
               file.dos_path.c_str(), file.named_by.c_str(), problem.c_str());
}

// A file of the issue, opened as the reader opens it, copied to target: a
// picture whole, an article as far as the reader reads one and in pieces
// (the page's reader reads the copy as the native one reads the file).
// copied tells whether it was; false with a message when the copy cannot
// be written.
bool CopyIssueFile(const std::string& issue_dir, const IssueFile& file, bool article,
                   const fs::path& target, bool& copied, std::string& message) {
  copied = false;
  IssueFileOpen open = OpenIssueFile(issue_dir, file.dos_path);
  if (!open.fd) {
    LeftOut(file, open.problem);
    return true;
  }
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (!article) {
    std::string bytes, problem;
    if (!ReadAllBytes(open.fd.get(), bytes, problem)) {
      LeftOut(file, problem);
      return true;
    }
    return copied = WriteFileBytes(target.string(), bytes, message);
  }
  OutputFile out(target.string());
  bool cut = false, written = true;
  bool read = ReadBounded(
      open.fd.get(), platform::kMaxTextBytes,
      [&](std::string_view piece) { return written = out.Write(piece); }, cut);
  if (!written || (read && !out.Commit())) {
    message = out.error();
    return false;
  }
  if (!read) {
    LeftOut(file, "read error");
    return true;
  }
  if (cut) {
    std::fprintf(stderr,
                 "zara10-tool: warning: %s: larger than %u MiB: copied into read/ as far as "
                 "that, as the reader reads it\n",
                 file.dos_path.c_str(), platform::kMaxTextBytes >> 20);
  }
  return copied = true;
}

// "DAT\HOBBIT.DAT" as the page's path "DAT/HOBBIT.DAT": the page's reader
// finds it as every reader does, without regard to case.
std::string PagePath(const std::string& dos_path) {
  std::string path = dos_path;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

std::string DefaultWebFiles() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Installed: PREFIX/bin/zara10-tool and PREFIX/share/zara10/web. In the
  // source tree: build/tools/zara10-tool and build-web/web beside build/.
  // Found from where the tool is, so no build path is written into it.
  fs::path installed = exe.parent_path().parent_path() / "share" / "zara10" / "web";
  if (HoldsWebBuild(installed)) return installed.string();
  fs::path built = exe.parent_path().parent_path().parent_path() / "build-web" / "web";
  return HoldsWebBuild(built) ? built.string() : std::string();
}

bool ExportWebReader(const std::string& issue_dir, const std::string& web_files,
                     const std::string& out_dir, std::string& message) {
  if (!HoldsWebBuild(web_files)) {
    message = "no browser build in " + platform::ShownName(web_files, platform::Quoting::Always) +
              " (index.html, zara10.js, zara10.wasm; build it with "
              "cmake --preset web && cmake --build build-web)";
    return false;
  }
  for (const char* name : kWebFiles) {
    if (!Copy(fs::path(web_files) / name, fs::path(out_dir) / name, message)) return false;
  }
  std::vector<IssueFile> files = IssueArticles();
  size_t articles = files.size();
  for (const IssueFile& picture : IssuePictures()) files.push_back(picture);
  std::set<std::string> done;
  std::string manifest = "{\"files\": [";
  for (size_t i = 0; i < files.size(); ++i) {
    const IssueFile& file = files[i];
    std::string path = PagePath(file.dos_path);
    if (!done.insert(path).second) continue;
    bool copied = false;
    if (!CopyIssueFile(issue_dir, file, i < articles, fs::path(out_dir) / path, copied, message)) {
      return false;
    }
    if (!copied) continue;
    manifest += (manifest.back() == '[' ? "\n  " : ",\n  ") + JsonString(path);
  }
  manifest += "\n]}\n";
  return WriteFileBytes((fs::path(out_dir) / "manifest.json").string(), manifest, message);
}

}  // namespace tool
