// zara10-tool export [--web] ISSUE OUT: a static HTML copy of an issue that
// opens from the file system: a page per menu group following the catalogue,
// a page per article (its text in a monospace block, with its picture), a page
// per picture entry, and every picture as PNG. No script is needed. With
// --web the reader itself comes along in OUT/read/ (see export_web.h).
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "export_web.h"
#include "file_bytes.h"
#include "issue_files.h"
#include "picture/pcx_decoder.h"
#include "picture_file.h"
#include "platform/codepage.h"
#include "platform/dos_file.h"
#include "platform/render.h"
#include "platform/shown_name.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "viewer/article.h"

namespace tool {
namespace {

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         Escape(title) +
         "</title>\n<style>body{background:#000;color:#5ff;font-family:monospace;margin:2em}"
         "a{color:#ff5}pre{color:#aaa;white-space:pre}img{image-rendering:pixelated;"
         "width:640px;height:400px}</style>\n</head>\n<body>\n" +
         body + "</body>\n</html>\n";
}

std::string TitleOf(const MenuEntry& entry) {
  return platform::CodePageToUtf8(entry.Title.View());
}

std::string GroupPage(int group) {
  return group == 1 ? "index.html" : "menu" + std::to_string(group) + ".html";
}

// "GFX\HOBBIT.PCX" -> "gfx/HOBBIT.png"
std::string PngName(const std::string& dos_path) {
  std::string name = dos_path.substr(dos_path.rfind('\\') + 1);
  return "gfx/" + name.substr(0, name.rfind('.')) + ".png";
}

// An article's lines as the reader reads them: its first 32,767, each as
// far as the reader's 255-byte line goes, from as much of the file as the
// reader reads (cut tells that there is more), whatever the file's size.
bool ReadArticle(int fd, std::string& text, bool& cut) {
  StoredLines lines(
      [](const StoredLine& line, void* context) {
        if (line.number > kMaxArticleLines) return false;
        auto& out = *static_cast<std::string*>(context);
        out += platform::CodePageToUtf8(ShownLine(line.bytes.substr(0, kReaderLineBytes)));
        out += '\n';
        return true;
      },
      &text);
  if (!ReadBounded(
          fd, platform::kMaxTextBytes, [&](std::string_view piece) { return lines.Feed(piece); },
          cut)) {
    return false;
  }
  lines.Finish();
  return true;
}

class Exporter {
 public:
  // With web_files, the reader itself goes into OUT/read/ too.
  Exporter(std::string dir, std::string out, std::string web_files)
      : dir_(std::move(dir)), out_(std::move(out)), web_files_(std::move(web_files)) {}

  bool Run() {
    std::error_code error;
    std::filesystem::create_directories(out_ + "/gfx", error);
    if (error) return Fail("cannot create " + platform::ShownName(out_) + ": " + error.message());
    LoadCatalogue();
    std::map<int, std::vector<int>> groups;
    for (int i = 1; i <= CatalogueScanned; ++i) {
      if (MenuCatalogue[i].Group != 0) groups[MenuCatalogue[i].Group].push_back(i);
    }
    for (const IssueFile& picture : IssuePictures()) ExportPicture(picture.dos_path);
    for (const auto& [group, entries] : groups) {
      if (!WriteGroup(group, entries)) return false;
    }
    if (!web_files_.empty()) {
      std::string message;
      if (!ExportWebReader(dir_, web_files_, out_ + "/read", message)) return Fail(message);
    }
    return ok_;
  }

 private:
  bool Fail(const std::string& message) {
    std::fprintf(stderr, "zara10-tool: %s\n", message.c_str());
    ok_ = false;
    return false;
  }

  bool Write(const std::string& name, const std::string& bytes) {
    std::string message;
    if (!WriteFileBytes(out_ + "/" + name, bytes, message)) return Fail(message);
    return true;
  }

  // A picture as PNG; false (with a warning) when the issue lacks it or
  // the reader could not open it (a link out of the folder, a FIFO, ...).
  bool ExportPicture(const std::string& dos_path) {
    if (exported_.count(dos_path)) return exported_[dos_path];
    bool& done = exported_[dos_path];
    IssueFileOpen open = OpenIssueFile(dir_, dos_path);
    auto picture = std::make_unique<PcxPicture>();
    std::string header, message;
    bool too_short = false;
    if (!open.fd) return done = LeftOut(dos_path, open.problem);
    if (!DecodePcxFd(open.fd.get(), *picture, header, too_short, message)) {
      return done = LeftOut(dos_path, too_short ? "no picture to export" : message);
    }
    platform::RgbImage image;
    image.width = ScreenWidth;
    image.height = ScreenRows;
    image.pixels.resize(ScreenBytes * 3);
    for (uint32_t i = 0; i < ScreenBytes; ++i) {
      for (int c = 0; c < 3; ++c)
        image.pixels[i * 3 + c] = picture->Palette[picture->Pixels[i] * 3 + c];
    }
    std::string png;
    if (!platform::EncodePng(image, png)) return done = Fail("cannot encode " + PngName(dos_path));
    return done = Write(PngName(dos_path), png);
  }

  static bool LeftOut(const std::string& dos_path, const std::string& why) {
    std::fprintf(stderr, "zara10-tool: warning: %s: left out: %s\n", dos_path.c_str(), why.c_str());
    return false;
  }

  std::string PictureBlock(const std::string& dos_path) {
    if (!ExportPicture(dos_path)) return "<p>(" + Escape(dos_path) + " is missing)</p>\n";
    return "<p><img src=\"" + PngName(dos_path) + "\" alt=\"" + Escape(dos_path) + "\"></p>\n";
  }

  std::string BackLink(int group) {
    return "<p><a href=\"" + GroupPage(group) + "\">Vissza</a></p>\n";
  }

  bool WriteArticle(int index, const std::string& dos_path) {
    const MenuEntry& entry = MenuCatalogue[index];
    std::string text;
    bool cut = false;
    IssueFileOpen open = OpenIssueFile(dir_, dos_path);
    if (!open.fd || !ReadArticle(open.fd.get(), text, cut)) {
      if (open.fd) open.problem = "read error";
      if (open.problem != "missing") LeftOut(dos_path, open.problem);
      text = "(" + dos_path + " is missing)\n";
    }
    if (cut) {
      std::fprintf(stderr,
                   "zara10-tool: warning: %s: larger than %u MiB: exported as far as that, as the "
                   "reader reads it\n",
                   dos_path.c_str(), platform::kMaxTextBytes >> 20);
    }
    std::string body = "<h1>" + Escape(TitleOf(entry)) + "</h1>\n<pre>" + Escape(text) + "</pre>\n";
    CountedString<255> counted;
    counted.Assign(dos_path);
    CountedString<20> picture = PictureForArticle(counted);
    if (!picture.Empty()) body += PictureBlock(std::string(picture.View()));
    return Write(EntryPage(index), Page(TitleOf(entry), body + BackLink(entry.Group)));
  }

  bool WritePictures(int index, const std::vector<std::string>& dos_paths) {
    const MenuEntry& entry = MenuCatalogue[index];
    std::string body = "<h1>" + Escape(TitleOf(entry)) + "</h1>\n";
    for (const std::string& path : dos_paths) body += PictureBlock(path);
    return Write(EntryPage(index), Page(TitleOf(entry), body + BackLink(entry.Group)));
  }

  // A menu is headed by the title of the entry that leads to it.
  static std::string GroupTitle(int group) {
    for (int i = 1; i <= CatalogueScanned && group != 1; ++i) {
      const MenuEntry& entry = MenuCatalogue[i];
      if (entry.Kind == KindGroup && TargetNumber(entry) == group) return TitleOf(entry);
    }
    return "Kvarn Ultra X.";
  }

  // A series: the entry's picture, then the three that always follow it.
  static std::vector<std::string> SeriesOf(const std::string& first) {
    std::vector<std::string> paths = {first};
    paths.insert(paths.end(), std::begin(SeriesPictures), std::end(SeriesPictures));
    return paths;
  }

  static std::string EntryPage(int index) { return "entry" + std::to_string(index) + ".html"; }

  // One menu: its entries in catalogue order, each a link where it leads
  // somewhere a page can show.
  bool WriteGroup(int group, const std::vector<int>& entries) {
    std::string items;
    for (int index : entries) {
      const MenuEntry& entry = MenuCatalogue[index];
      std::string title = Escape(TitleOf(entry)), target(entry.Target.View()), href;
      switch (entry.Kind) {
        case KindGroup:
          href = GroupPage(TargetNumber(entry));
          break;
        case KindArticle:
        case KindArticleNoPrint:
        case KindArticleSuffixed:
          if (!WriteArticle(index, entry.Kind == KindArticleSuffixed ? target + "1" : target))
            return false;
          href = EntryPage(index);
          break;
        case KindPicture:
          if (!WritePictures(index, {target})) return false;
          href = EntryPage(index);
          break;
        case KindPictureSeries:
          if (!WritePictures(index, SeriesOf(target))) return false;
          href = EntryPage(index);
          break;
        default:
          break;  // settings and "End." do nothing on a page
      }
      items += href.empty() ? "<li>" + title + "</li>\n"
                            : "<li><a href=\"" + href + "\">" + title + "</a></li>\n";
    }
    std::string heading = GroupTitle(group);
    std::string body = "<h1>" + Escape(heading) + "</h1>\n<ul>\n" + items + "</ul>\n";
    if (MenuParent[group] != 0) body += BackLink(MenuParent[group]);
    if (group == 1 && !web_files_.empty()) {
      body += "<p><a href=\"read/index.html\">The reader in this browser</a></p>\n";
    }
    return Write(GroupPage(group), Page(heading, body));
  }

  std::string dir_, out_, web_files_;
  bool ok_ = true;
  std::map<std::string, bool> exported_;
};

constexpr const char* kExportUsage = "export [--web [--web-files DIR]] ISSUE OUT";

int RunExport(const std::vector<std::string>& args) {
  bool web = false;
  std::string web_files;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--web") {
      web = true;
    } else if (args[i] == "--web-files" && i + 1 < args.size()) {
      web_files = args[++i];
    } else if (args[i].starts_with("--")) {
      paths.clear();
      break;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2 || (!web_files.empty() && !web)) {
    std::fprintf(stderr, "usage: zara10-tool %s\n", kExportUsage);
    return kExitRefused;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(paths[0], error)) {
    std::fprintf(stderr, "zara10-tool: no issue directory %s\n",
                 platform::ShownName(paths[0], platform::Quoting::Always).c_str());
    return kExitRefused;
  }
  if (web && web_files.empty()) {
    web_files = DefaultWebFiles();
    if (web_files.empty()) {
      std::fprintf(stderr,
                   "zara10-tool: the browser build is not installed; build it (cmake --preset "
                   "web && cmake --build build-web) or name it with --web-files DIR\n");
      return kExitRefused;
    }
  }
  return Exporter(paths[0], paths[1], web_files).Run() ? 0 : kExitFailed;
}

const ToolCommand kExport("export", kExportUsage,
                          "a static HTML copy of the issue: menus, articles and pictures as PNG; "
                          "with --web also the reader itself for a browser, in OUT/read/",
                          RunExport);

}  // namespace
}  // namespace tool
