#include "export_web.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "issue_files.h"
#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWebFiles[] = {"index.html", "zara10.js", "zara10.wasm"};

// One file of the published reader: its path below read/ and its bytes.
struct PageFile {
  std::string path;
  std::string bytes;
};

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
  Warn(platform::ShownName(file.dos_path) + " (" + file.named_by +
       "): left out of read/: " + problem);
}

// A file of the issue, opened as the reader opens it, read: a picture
// whole, an article as far as the reader reads one (the page's reader
// reads the copy as the native one reads the file). False when it is left
// out (missing, or not the issue's own: with a warning).
bool ReadIssueFile(const std::string& issue_dir, const IssueFile& file, bool article,
                   std::string& bytes) {
  IssueFileOpen open = OpenIssueFile(issue_dir, file.dos_path);
  if (!open.fd) {
    LeftOut(file, open.problem);
    return false;
  }
  if (!article) {
    std::string problem;
    if (ReadAllBytes(open.fd.get(), bytes, problem)) return true;
    LeftOut(file, problem);
    return false;
  }
  bool cut = false;
  bool read = ReadBounded(
      open.fd.get(), platform::kMaxTextBytes,
      [&](std::string_view piece) {
        bytes.append(piece);
        return true;
      },
      cut);
  if (!read) {
    LeftOut(file, "read error");
    return false;
  }
  if (cut) {
    Warn(platform::ShownName(file.dos_path) + ": larger than " +
         std::to_string(platform::kMaxTextBytes >> 20) +
         " MiB: copied into read/ as far as that, as the reader reads it");
  }
  return true;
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

// The issue's files that the reader would open, the articles before the
// pictures: the order in which the page fetches them ahead.
std::vector<PageFile> IssuePageFiles(const std::string& issue_dir) {
  std::vector<IssueFile> files = IssueArticles();
  size_t articles = files.size();
  for (const IssueFile& picture : IssuePictures()) files.push_back(picture);
  std::set<std::string> done;
  std::vector<PageFile> out;
  for (size_t i = 0; i < files.size(); ++i) {
    PageFile page{PagePath(files[i].dos_path), {}};
    if (!done.insert(page.path).second ||
        !ReadIssueFile(issue_dir, files[i], i < articles, page.bytes)) {
      continue;
    }
    out.push_back(std::move(page));
  }
  return out;
}

bool ReadWebBuild(const std::string& web_files, std::vector<PageFile>& out, std::string& message) {
  for (const char* name : kWebFiles) {
    PageFile file{name, {}};
    if (!ReadFileBytes((fs::path(web_files) / name).string(), file.bytes, message)) return false;
    out.push_back(std::move(file));
  }
  return true;
}

bool Gzip(const std::string& bytes, std::string& out) {
  z_stream stream{};
  // 15 + 16: a gzip wrapper, as a server's Content-Encoding: gzip expects.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&stream, bytes.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END;
}

bool Brotli(const std::string& bytes, std::string& out) {
  size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  out.resize(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    return false;
  }
  out.resize(size);
  return true;
}

// The file, and beside it FILE.gz and FILE.br for a server that sends a
// file's compressed form to a browser that takes it (where it is smaller).
bool WritePublished(const fs::path& out_dir, const PageFile& file, std::string& message) {
  fs::path target = out_dir / file.path;
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) {
    message = "cannot create " + platform::ShownName(target.parent_path().string()) + ": " +
              error.message();
    return false;
  }
  if (!WriteFileBytes(target.string(), file.bytes, message)) return false;
  std::string packed;
  if (Gzip(file.bytes, packed) && packed.size() < file.bytes.size() &&
      !WriteFileBytes(target.string() + ".gz", packed, message)) {
    return false;
  }
  if (Brotli(file.bytes, packed) && packed.size() < file.bytes.size() &&
      !WriteFileBytes(target.string() + ".br", packed, message)) {
    return false;
  }
  return true;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 57 + 1);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    if ((i / 3 + 1) % 19 == 0) out += '\n';  // lines of 76 digits
  }
  return out;
}

// Replaces the first `from` in text; false when it is not there.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

}  // namespace

bool IsWebBuild(const std::string& dir) {
  std::error_code error;
  for (const char* name : kWebFiles) {
    if (!fs::is_regular_file(fs::path(dir) / name, error)) return false;
  }
  return true;
}

std::string NoWebBuildMessage(const std::string& web_files) {
  return "no browser build in " + platform::ShownName(web_files, platform::Quoting::Always) +
         " (index.html, zara10.js, zara10.wasm; build it with "
         "cmake --preset web && cmake --build build-web)";
}

std::string DefaultWebFiles() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Installed: PREFIX/bin/zara10-tool and PREFIX/share/zara10/web. In the
  // source tree: build/tools/zara10-tool and build-web/web beside build/.
  // Found from where the tool is, so no build path is written into it.
  fs::path installed = exe.parent_path().parent_path() / "share" / "zara10" / "web";
  if (IsWebBuild(installed.string())) return installed.string();
  fs::path built = exe.parent_path().parent_path().parent_path() / "build-web" / "web";
  return IsWebBuild(built.string()) ? built.string() : std::string();
}

bool ExportWebReader(const std::string& issue_dir, const std::string& web_files,
                     const std::string& out_dir, std::string& message) {
  if (!IsWebBuild(web_files)) {
    message = NoWebBuildMessage(web_files);
    return false;
  }
  std::vector<PageFile> files;
  if (!ReadWebBuild(web_files, files, message)) return false;
  std::string manifest = "{\"files\": [";
  for (PageFile& file : IssuePageFiles(issue_dir)) {
    manifest += (manifest.back() == '[' ? "\n  " : ",\n  ") + JsonString(file.path);
    files.push_back(std::move(file));
  }
  manifest += "\n]}\n";
  files.push_back({"manifest.json", manifest});
  for (const PageFile& file : files) {
    if (!WritePublished(out_dir, file, message)) return false;
  }
  return true;
}

bool ExportSingleFile(const std::string& issue_dir, const std::string& web_files,
                      const std::string& out_file, std::string& message) {
  if (!IsWebBuild(web_files)) {
    message = NoWebBuildMessage(web_files);
    return false;
  }
  std::vector<PageFile> build;
  if (!ReadWebBuild(web_files, build, message)) return false;
  // The pack (loader.js reads it): a JSON index of [path, size], a NUL,
  // then the files' bytes in that order; gzip-compressed, in base64.
  std::vector<PageFile> packed;
  packed.push_back(std::move(build[2]));  // zara10.wasm
  for (PageFile& file : IssuePageFiles(issue_dir)) packed.push_back(std::move(file));
  std::string index = "{\"files\": [", bytes;
  for (const PageFile& file : packed) {
    index += (index.back() == '[' ? "" : ", ") + std::string("[") + JsonString(file.path) + ", " +
             std::to_string(file.bytes.size()) + "]";
    bytes += file.bytes;
  }
  index += "]}";
  std::string pack = index + '\0' + bytes, compressed;
  if (!Gzip(pack, compressed)) {
    message = "cannot compress the issue";
    return false;
  }
  std::string page = build[0].bytes, script = build[1].bytes;
  // Inside a script element only "</script" could end it early.
  for (size_t at = 0; (at = script.find("</script", at)) != std::string::npos; at += 2) {
    script.replace(at, 2, "<\\/");
  }
  // What a server would fetch ahead has nothing to fetch here.
  for (size_t at; (at = page.find("<link rel=\"preload\"")) != std::string::npos;) {
    size_t end = page.find('\n', at);
    page.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  if (!ReplaceOnce(page, "<script src=\"zara10.js\"></script>",
                   "<script id=\"zara10-packed\" type=\"application/octet-stream\">\n" +
                       Base64(compressed) + "\n</script>\n<script>\n" + script + "\n</script>")) {
    message = platform::ShownName(web_files + "/index.html", platform::Quoting::Always) +
              " does not load zara10.js as the browser build does";
    return false;
  }
  std::error_code error;
  fs::path target(out_file);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  return WriteFileBytes(out_file, page, message);
}

}  // namespace tool
