#include "export_web.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "issue_files.h"
#include "issue_icon.h"
#include "issue_markup.h"
#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/shown_name.h"
#include "sha256.h"

namespace tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWebFiles[] = {"index.html", "zara10.js", "zara10.wasm", "service_worker.js"};
constexpr size_t kServiceWorkerSource = 3;  // in kWebFiles: written with the files it keeps

// The icons of the installed reader, and the one the pages show.
constexpr int kIconSizes[] = {32, 192, 512};
std::string IconPath(int size) {
  return "icons/zara10-" + std::to_string(size) + ".png";
}

// Where a file's bytes go, piece by piece; false stops them.
using Sink = std::function<bool(std::string_view)>;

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

// "DAT\HOBBIT.DAT" as the page's path "DAT/HOBBIT.DAT": the page's reader
// finds it as every reader does, without regard to case.
std::string PagePath(const std::string& dos_path) {
  std::string path = dos_path;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// A file of the issue the page needs, opened as the reader opens it and
// looked at, but not yet read: the export goes through the issue one file
// at a time, so that a folder of any size takes bounded memory.
struct IssueSource {
  std::string path;  // below read/
  IssueFile file;
  bool article = false;
  platform::BeneathFd fd;
  size_t size = 0;  // the bytes it gives: an article as far as the reader reads one
};

// The issue's files that the reader would open, the articles before the
// pictures: the order in which the page fetches them ahead. A file that is
// missing, or not the issue's own, is left out (with a warning for the
// latter), as the reader would miss it; so is a picture larger than any
// the reader takes.
std::vector<IssueSource> IssueSources(const std::string& issue_dir) {
  std::vector<IssueFile> files = IssueArticles();
  size_t articles = files.size();
  for (const IssueFile& picture : IssuePictures()) files.push_back(picture);
  std::set<std::string> done;
  std::vector<IssueSource> out;
  for (size_t i = 0; i < files.size(); ++i) {
    IssueSource source{PagePath(files[i].dos_path), files[i], i < articles, {}, 0};
    if (!done.insert(source.path).second) continue;
    IssueFileOpen open = OpenIssueFile(issue_dir, source.file.dos_path);
    struct stat info {};
    if (!open.fd || fstat(open.fd.get(), &info) != 0) {
      LeftOut(source.file, open.fd ? "read error" : open.problem);
      continue;
    }
    size_t size = static_cast<size_t>(info.st_size);
    if (!source.article && size > kMaxWholeInput) {
      LeftOut(source.file,
              "larger than " + std::to_string(kMaxWholeInput >> 20) + " MiB, not a file to use");
      continue;
    }
    source.size = source.article ? std::min<size_t>(size, platform::kMaxTextBytes) : size;
    source.fd = std::move(open.fd);
    out.push_back(std::move(source));
  }
  return out;
}

// The source's bytes, in pieces handed to take: an article as far as the
// reader reads one (the page's reader reads the copy as the native one
// reads the file), a picture whole. False on a read error (with a warning)
// or when take refuses.
bool StreamSource(IssueSource& source, const Sink& take) {
  bool cut = false, taken = true;
  size_t limit = source.article ? platform::kMaxTextBytes : kMaxWholeInput;
  bool read = ReadBounded(
      source.fd.get(), limit,
      [&](std::string_view piece) {
        taken = take(piece);
        return taken;
      },
      cut);
  if (!read) {
    LeftOut(source.file, "read error");
    return false;
  }
  if (cut && source.article) {
    Warn(platform::ShownName(source.file.dos_path) + ": larger than " +
         std::to_string(platform::kMaxTextBytes >> 20) +
         " MiB: copied into read/ as far as that, as the reader reads it");
  }
  return taken;
}

bool ReadWebBuild(const std::string& web_files, std::vector<PageFile>& out, std::string& message) {
  for (const char* name : kWebFiles) {
    PageFile file{name, {}};
    if (!ReadFileBytes((fs::path(web_files) / name).string(), file.bytes, message)) return false;
    out.push_back(std::move(file));
  }
  return true;
}

constexpr size_t kPiece = 1 << 16;

// gzip as a server's Content-Encoding: gzip expects (a gzip wrapper, 15 +
// 16), made as the input comes; the same bytes as one call over the whole.
class GzipStream {
 public:
  GzipStream() {
    ok_ = deflateInit2(&stream_, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~GzipStream() {
    if (ok_) deflateEnd(&stream_);
  }
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;
  bool Write(std::string_view bytes, const Sink& out) { return Run(bytes, Z_NO_FLUSH, out); }
  bool Finish(const Sink& out) { return Run({}, Z_FINISH, out); }

 private:
  bool Run(std::string_view bytes, int flush, const Sink& out) {
    if (!ok_) return false;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    char buffer[kPiece];
    for (;;) {
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = sizeof buffer;
      int result = deflate(&stream_, flush);
      if (result == Z_STREAM_ERROR) return false;
      size_t made = sizeof buffer - stream_.avail_out;
      if (made > 0 && !out(std::string_view(buffer, made))) return false;
      if (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0 && made == 0) {
        return true;
      }
    }
  }

  z_stream stream_{};
  bool ok_ = false;
};

// Brotli at its best quality, made as the input comes.
class BrotliStream {
 public:
  explicit BrotliStream(size_t size_hint)
      : state_(BrotliEncoderCreateInstance(nullptr, nullptr, nullptr)) {
    if (!state_) return;
    BrotliEncoderSetParameter(state_, BROTLI_PARAM_QUALITY, BROTLI_MAX_QUALITY);
    BrotliEncoderSetParameter(state_, BROTLI_PARAM_LGWIN, BROTLI_DEFAULT_WINDOW);
    BrotliEncoderSetParameter(state_, BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
    BrotliEncoderSetParameter(state_, BROTLI_PARAM_SIZE_HINT,
                              static_cast<uint32_t>(std::min<size_t>(size_hint, 1u << 30)));
  }
  ~BrotliStream() {
    if (state_) BrotliEncoderDestroyInstance(state_);
  }
  BrotliStream(const BrotliStream&) = delete;
  BrotliStream& operator=(const BrotliStream&) = delete;
  bool Write(std::string_view bytes, const Sink& out) {
    return Run(bytes, BROTLI_OPERATION_PROCESS, out);
  }
  bool Finish(const Sink& out) { return Run({}, BROTLI_OPERATION_FINISH, out); }

 private:
  bool Run(std::string_view bytes, BrotliEncoderOperation operation, const Sink& out) {
    if (!state_) return false;
    size_t available_in = bytes.size();
    const uint8_t* next_in = reinterpret_cast<const uint8_t*>(bytes.data());
    for (;;) {
      uint8_t buffer[kPiece];
      size_t available_out = sizeof buffer;
      uint8_t* next_out = buffer;
      if (!BrotliEncoderCompressStream(state_, operation, &available_in, &next_in, &available_out,
                                       &next_out, nullptr)) {
        return false;
      }
      size_t made = sizeof buffer - available_out;
      if (made > 0 && !out(std::string_view(reinterpret_cast<char*>(buffer), made))) return false;
      bool done = operation == BROTLI_OPERATION_FINISH ? BrotliEncoderIsFinished(state_)
                                                       : available_in == 0;
      if (done && !BrotliEncoderHasMoreOutput(state_)) return true;
    }
  }

  BrotliEncoderState* state_;
};

// One file of read/: its bytes, handed in pieces to a sink.
using Feed = std::function<bool(const Sink&)>;

// The file, and beside it FILE.gz and FILE.br for a server that sends a
// file's compressed form to a browser that takes it (where it is smaller):
// all three written as the bytes come, one file at a time.
enum class Published : uint8_t { Written, LeftOut, Failed };

Published WritePublished(const fs::path& out_dir, const std::string& path, size_t size_hint,
                         const Feed& feed, std::string& message) {
  fs::path target = out_dir / path;
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) {
    message = "cannot create " + platform::ShownName(target.parent_path().string()) + ": " +
              error.message();
    return Published::Failed;
  }
  OutputFile raw(target.string()), gz(target.string() + ".gz"), br(target.string() + ".br");
  GzipStream gzip;
  BrotliStream brotli(size_hint);
  size_t raw_size = 0, gz_size = 0, br_size = 0;
  bool gz_ok = true, br_ok = true;
  Sink to_gz = [&](std::string_view bytes) {
    gz_size += bytes.size();
    return gz_ok = gz_ok && gz.Write(bytes);
  };
  Sink to_br = [&](std::string_view bytes) {
    br_size += bytes.size();
    return br_ok = br_ok && br.Write(bytes);
  };
  bool raw_ok = true;
  bool fed = feed([&](std::string_view piece) {
    raw_size += piece.size();
    raw_ok = raw.Write(piece);
    // A compressed copy that cannot be made is left out, not the file.
    if (gz_ok) gz_ok = gzip.Write(piece, to_gz);
    if (br_ok) br_ok = brotli.Write(piece, to_br);
    return raw_ok;
  });
  if (raw_ok && !fed) return Published::LeftOut;  // a read error, already told
  if (!raw_ok || !raw.Commit()) {
    message = raw.error();
    return Published::Failed;
  }
  if (gz_ok && gzip.Finish(to_gz) && gz_size < raw_size && !gz.Commit()) {
    message = gz.error();
    return Published::Failed;
  }
  if (br_ok && brotli.Finish(to_br) && br_size < raw_size && !br.Commit()) {
    message = br.error();
    return Published::Failed;
  }
  return Published::Written;
}

bool WritePublished(const fs::path& out_dir, const PageFile& file, std::string& message) {
  return WritePublished(
             out_dir, file.path, file.bytes.size(),
             [&](const Sink& take) { return take(file.bytes); }, message) == Published::Written;
}

// Base64 in lines of 76 digits, made as the bytes come.
class Base64Stream {
 public:
  explicit Base64Stream(Sink out) : out_(std::move(out)) {}
  bool Write(std::string_view bytes) {
    std::string digits;
    for (char c : bytes) {
      held_[count_++] = static_cast<uint8_t>(c);
      if (count_ == 3) Group(digits);
    }
    return out_(digits);
  }
  bool Finish() {
    std::string digits;
    if (count_ > 0) Group(digits);
    return out_(digits);
  }

 private:
  void Group(std::string& digits) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint32_t group =
        held_[0] << 16 | (count_ > 1 ? held_[1] << 8 : 0) | (count_ > 2 ? held_[2] : 0);
    digits += kDigits[(group >> 18) & 63];
    digits += kDigits[(group >> 12) & 63];
    digits += count_ > 1 ? kDigits[(group >> 6) & 63] : '=';
    digits += count_ > 2 ? kDigits[group & 63] : '=';
    if (++groups_ % 19 == 0) digits += '\n';  // lines of 76 digits
    count_ = 0;
  }

  Sink out_;
  uint8_t held_[3] = {};
  int count_ = 0;
  size_t groups_ = 0;
};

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
         " (index.html, zara10.js, zara10.wasm, service_worker.js; build it with "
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

namespace {

const std::string kLoadsScript = "<script src=\"zara10.js\"></script>";

// The page's script as the text of a script element, where only "</script"
// could end it early.
std::string InlineScript(std::string script) {
  for (size_t at = 0; (at = script.find("</script", at)) != std::string::npos; at += 2) {
    script.replace(at, 2, "<\\/");
  }
  return script;
}

// The page without its links of these kinds (what it would fetch ahead,
// install, show as its icon): one line each.
void RemoveLinks(std::string& page, std::initializer_list<const char*> kinds) {
  for (const char* kind : kinds) {
    std::string link = std::string("<link rel=\"") + kind + "\"";
    for (size_t at; (at = page.find(link)) != std::string::npos;) {
      size_t end = page.find('\n', at);
      page.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
  }
}

// The published page: the build's page with its script and the program
// inside it, and the names of the issue's files to fetch (loader.js), so
// that the first screen needs no request but the page's own, as few bytes
// as the compressed program takes. The script comes first and starts while
// the program is still on its way. The build's page as it is when it does
// not load its script as the build does (it then fetches what it needs).
std::string PublishedPage(const std::vector<PageFile>& build, const std::string& manifest_files) {
  std::string page = build[0].bytes;
  size_t script_at = page.find(kLoadsScript);
  if (script_at == std::string::npos) {
    Warn(build[0].path + " of the browser build does not load zara10.js: published as it is");
    return page;
  }
  RemoveLinks(page, {"preload"});
  script_at = page.find(kLoadsScript);
  const PageFile& program = build[2];
  std::string index = "{\"files\": [[" + JsonString(program.path) + ", " +
                      std::to_string(program.bytes.size()) + "]], \"fetched\": " + manifest_files +
                      "}";
  std::string digits;
  Base64Stream base64([&](std::string_view more) {
    digits += more;
    return true;
  });
  GzipStream gzip;
  Sink packed = [&](std::string_view bytes) { return base64.Write(bytes); };
  if (!gzip.Write(index + '\0', packed) || !gzip.Write(program.bytes, packed) ||
      !gzip.Finish(packed) || !base64.Finish()) {
    Warn("cannot compress the program into the page: published as the build has it");
    return build[0].bytes;
  }
  return page.substr(0, script_at) + "<script data-pack=\"after\">\n" +
         InlineScript(build[1].bytes) +
         "\n</script>\n<script id=\"zara10-packed\" type=\"application/octet-stream\">\n" + digits +
         "\n</script>" + page.substr(script_at + kLoadsScript.size());
}

// What the service worker keeps: each file of read/ (not the compressed
// copies) and, for the worker's version, a hash of its path and bytes.
class KeptFiles {
 public:
  void Add(const std::string& path, const std::array<uint8_t, 32>& digest) {
    paths_.push_back(path);
    version_.Add(path);
    version_.Add(std::string_view("\0", 1));
    version_.Add(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
  }
  void Add(const PageFile& file) {
    Sha256 hash;
    hash.Add(file.bytes);
    Add(file.path, hash.Finish());
  }
  // The worker: its version and list, then the build's source of it.
  std::string Worker(const std::string& source) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string version;
    for (uint8_t byte : version_.Finish()) {
      version += kHex[byte >> 4];
      version += kHex[byte & 15];
    }
    std::string list;
    for (const std::string& path : paths_) list += (list.empty() ? "" : ", ") + JsonString(path);
    return "// Written by zara10-tool export --web: what this publication keeps offline.\n"
           "const VERSION = '" +
           version + "';\nconst FILES = [" + list + "];\n\n" + source;
  }

 private:
  std::vector<std::string> paths_;
  Sha256 version_;
};

// The web app manifest: what a browser installs the reader as, from
// wherever it is published (every address relative to read/).
std::string WebAppManifest(bool icons) {
  std::string manifest =
      "{\n"
      "  \"name\": " +
      JsonString(std::string(kIssueTitle) + " \xE2\x80\x93 olvas\xC3\xB3program") +
      ",\n"
      "  \"short_name\": " +
      JsonString(kIssueShortTitle) +
      ",\n"
      "  \"description\": " +
      JsonString(kReaderDescription) +
      ",\n"
      "  \"lang\": \"hu\",\n"
      "  \"dir\": \"ltr\",\n"
      "  \"id\": \"./\",\n"
      "  \"start_url\": \"./index.html\",\n"
      "  \"scope\": \"./\",\n"
      "  \"display\": \"standalone\",\n"
      "  \"background_color\": \"#000000\",\n"
      "  \"theme_color\": \"#000000\"";
  if (icons) {
    manifest += ",\n  \"icons\": [";
    for (int size : kIconSizes) {
      std::string sizes = std::to_string(size) + "x" + std::to_string(size);
      manifest += std::string(size == kIconSizes[0] ? "" : ",") + "\n    {\"src\": \"" +
                  IconPath(size) + "\", \"sizes\": \"" + sizes +
                  "\", \"type\": \"image/png\", \"purpose\": \"any\"}";
    }
    manifest += "\n  ]";
  }
  return manifest + "\n}\n";
}

}  // namespace

bool ExportWebReader(const std::string& issue_dir, const std::string& web_files,
                     const std::string& out_dir, std::string& message) {
  if (!IsWebBuild(web_files)) {
    message = NoWebBuildMessage(web_files);
    return false;
  }
  std::vector<PageFile> build;
  if (!ReadWebBuild(web_files, build, message)) return false;
  KeptFiles kept;
  // The script and the program as files too, for whatever asks for them.
  for (size_t i = 1; i < build.size(); ++i) {
    if (i == kServiceWorkerSource) continue;
    if (!WritePublished(out_dir, build[i], message)) return false;
    kept.Add(build[i]);
  }
  std::string list = "[";
  for (IssueSource& source : IssueSources(issue_dir)) {
    Sha256 hash;
    Published done = WritePublished(
        out_dir, source.path, source.size,
        [&](const Sink& take) {
          return StreamSource(source, [&](std::string_view piece) {
            hash.Add(piece);
            return take(piece);
          });
        },
        message);
    if (done == Published::Failed) return false;
    if (done == Published::LeftOut) continue;
    list += (list.back() == '[' ? "\n  " : ",\n  ") + JsonString(source.path);
    kept.Add(source.path, hash.Finish());
    source.fd = platform::BeneathFd();  // done with: one file open at a time from here
  }
  list += "\n]";
  std::vector<PageFile> more = {{"index.html", PublishedPage(build, list)},
                                {"manifest.json", "{\"files\": " + list + "}\n"}};
  std::vector<std::string> icons;
  bool has_icons = IssueIconPngs(
      issue_dir, std::vector<int>(std::begin(kIconSizes), std::end(kIconSizes)), icons);
  for (size_t i = 0; has_icons && i < icons.size(); ++i) {
    more.push_back({IconPath(kIconSizes[i]), std::move(icons[i])});
  }
  more.push_back({"zara10.webmanifest", WebAppManifest(has_icons)});
  for (const PageFile& file : more) {
    if (!WritePublished(out_dir, file, message)) return false;
    kept.Add(file);
  }
  return WritePublished(out_dir, {"zara10-sw.js", kept.Worker(build[kServiceWorkerSource].bytes)},
                        message);
}

bool ExportSingleFile(const std::string& issue_dir, const std::string& web_files,
                      const std::string& out_file, std::string& message) {
  if (!IsWebBuild(web_files)) {
    message = NoWebBuildMessage(web_files);
    return false;
  }
  std::vector<PageFile> build;
  if (!ReadWebBuild(web_files, build, message)) return false;
  std::string page = build[0].bytes, script = InlineScript(build[1].bytes);
  const PageFile& program = build[2];
  // What a server would fetch ahead has nothing to fetch here, nor is
  // there a folder to install or keep offline: the file is all of it, and
  // its icon is inside it.
  RemoveLinks(page, {"preload", "manifest", "icon"});
  std::vector<std::string> icon;
  if (IssueIconPngs(issue_dir, {kIconSizes[0]}, icon)) {
    std::string digits;
    Base64Stream base64([&](std::string_view more) {
      digits += more;
      return true;
    });
    base64.Write(icon[0]);
    base64.Finish();
    digits.erase(std::remove(digits.begin(), digits.end(), '\n'), digits.end());
    size_t head_end = page.find("</head>");
    if (head_end != std::string::npos) {
      page.insert(head_end, "<link rel=\"icon\" type=\"image/png\" href=\"data:image/png;base64," +
                                digits + "\">\n");
    }
  }
  const std::string& loads = kLoadsScript;
  size_t script_at = page.find(loads);
  if (script_at == std::string::npos) {
    message = platform::ShownName(web_files + "/index.html", platform::Quoting::Always) +
              " does not load zara10.js as the browser build does";
    return false;
  }
  // The pack (loader.js reads it): a JSON index of [path, size], a NUL,
  // then the files' bytes in that order; gzip-compressed, in base64. The
  // index comes first, so each size is the one looked at before the read;
  // the files then go through one at a time.
  std::vector<IssueSource> sources = IssueSources(issue_dir);
  std::string index = "{\"files\": [" + std::string("[") + JsonString(program.path) + ", " +
                      std::to_string(program.bytes.size()) + "]";
  for (const IssueSource& source : sources) {
    index += ", [" + JsonString(source.path) + ", " + std::to_string(source.size) + "]";
  }
  index += "]}";

  std::error_code error;
  fs::path target(out_file);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  OutputFile out(out_file);
  bool written = out.Write(page.substr(0, script_at) +
                           "<script id=\"zara10-packed\" type=\"application/octet-stream\">\n");
  Base64Stream base64(
      [&](std::string_view digits) { return written = written && out.Write(digits); });
  GzipStream gzip;
  Sink packed = [&](std::string_view bytes) { return base64.Write(bytes); };
  bool compressed = gzip.Write(index + '\0', packed) && gzip.Write(program.bytes, packed);
  for (IssueSource& source : sources) {
    if (!compressed) break;
    // Exactly the size the index gives, even for a file that changed
    // since it was looked at (or failed midway): cut, or made up with
    // zeros, which the reader takes as the end of an article.
    size_t left = source.size;
    bool whole = StreamSource(source, [&](std::string_view piece) {
      std::string_view kept = piece.substr(0, std::min(piece.size(), left));
      left -= kept.size();
      return compressed = gzip.Write(kept, packed);
    });
    if (compressed && left > 0) {
      if (whole) {
        Warn(platform::ShownName(source.file.dos_path) +
             ": shorter than when it was looked at; made up with zeros");
      }
      std::string zeros(std::min<size_t>(left, kPiece), '\0');
      for (; compressed && left > 0; left -= std::min(left, zeros.size())) {
        compressed =
            gzip.Write(std::string_view(zeros).substr(0, std::min(left, zeros.size())), packed);
      }
    }
    source.fd = platform::BeneathFd();
  }
  compressed = compressed && gzip.Finish(packed) && base64.Finish();
  if (written && !compressed) {
    message = "cannot compress the issue";
    return false;
  }
  written = written && out.Write("\n</script>\n<script>\n" + script + "\n</script>" +
                                 page.substr(script_at + loads.size()));
  if (!written || !out.Commit()) {
    message = out.error();
    return false;
  }
  return true;
}

}  // namespace tool
