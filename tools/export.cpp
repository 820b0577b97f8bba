// zara10-tool export [--web] ISSUE OUT: a static HTML copy of an issue that
// opens from the file system and reads on a phone and with a screen reader:
// an index that is the table of contents in menu order, a page per menu, a
// page per article (its text as headings, paragraphs, lists and the like,
// by the article model, with its picture) and per picture entry, the title
// pictures on the index (the first as its cover), and every picture as
// PNG. No script is needed.
// With --web the reader itself comes along in OUT/read/ (see export_web.h)
// and every entry's page links to it; with --epub the issue becomes one
// EPUB file instead (see export_epub.h).
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "command.h"
#include "export_epub.h"
#include "export_web.h"
#include "file_bytes.h"
#include "frontends/render.h"
#include "issue_files.h"
#include "issue_markup.h"
#include "platform/shown_name.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"

namespace tool {
namespace {

// Readable on any screen: the page's own width on a phone, text at the
// browser's size (16 px unless the reader chose more), a word longer than
// the line broken rather than the page widened, and a pre-formatted block
// at the same size, scrolling inside itself where it is wider than the
// screen, so a drawing made of characters keeps its shape. Pictures are
// pixel art: scaled up sharp.
constexpr const char* kStyle =
    ":root{color-scheme:dark}"
    "body{background:#000;color:#5ff;font-family:sans-serif;font-size:1rem;line-height:1.5;"
    "max-width:52rem;margin:0 auto;padding:0 1rem 2rem;overflow-wrap:break-word}"
    "a{color:#ff5}a:focus-visible,pre:focus-visible{outline:2px solid #fff;outline-offset:2px}"
    "header p{margin:.75rem 0;font-weight:bold}"
    "h1{font-size:1.5rem;line-height:1.3;margin:1rem 0}h2{font-size:1.2rem;line-height:1.3}"
    ".centred{text-align:center}"
    "hr{border:0;border-top:1px solid #5ff;margin:1.5rem 0}"
    "li{margin:.4rem 0}nav ul{list-style:none;padding:0}"
    "nav ul ul,main ul ul{list-style:disc;padding-left:1.5rem}"
    "pre{color:#ccc;font-family:\"DejaVu Sans Mono\",monospace;font-size:1rem;line-height:1.25;"
    "white-space:pre;overflow-x:auto;margin:1rem 0}"
    "img{display:block;width:100%;max-width:640px;height:auto;"
    "image-rendering:crisp-edges;image-rendering:pixelated}";

std::string GroupPage(int group) {
  return group == 1 ? "index.html" : "menu" + std::to_string(group) + ".html";
}

std::string EntryPage(int index) {
  return "entry" + std::to_string(index) + ".html";
}

std::string Link(const std::string& href, const std::string& text) {
  return "<a href=\"" + EscapeMarkup(href) + "\">" + EscapeMarkup(text) + "</a>";
}

// A page: the issue's name as the banner, the content as the main
// landmark (appended by the caller between the two halves), the ways on
// from it as the navigation.
std::string PageStart(const std::string& title) {
  std::string full_title = title == kIssueTitle ? title : title + " \xE2\x80\x93 " + kIssueTitle;
  return "<!DOCTYPE html>\n<html lang=\"hu\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         EscapeMarkup(full_title) + "</title>\n<style>" + kStyle +
         "</style>\n</head>\n<body>\n<header><p>" + Link("index.html", kIssueTitle) +
         "</p></header>\n<main>\n";
}

std::string PageEnd(const std::string& links) {
  std::string end = "</main>\n";
  if (!links.empty())
    end += "<nav aria-label=\"Lapoz\xC3\xA1s\">\n<ul>\n" + links + "</ul>\n</nav>\n";
  return end + "</body>\n</html>\n";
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
    tree_ = MenuTree();
    order_ = ReadingOrder(tree_);
    written_groups_ = {1};
    FindGroups(tree_);
    WarnUnopenable(dir_);
    for (const IssueFile& picture : IssuePictures()) ExportPicture(picture.dos_path);
    for (size_t i = 0; i < order_.size(); ++i) {
      if (!WriteEntry(i)) return false;
    }
    for (int group : written_groups_) {
      if (!WriteGroup(group)) return false;
    }
    if (!web_files_.empty()) {
      std::string message;
      if (!ExportWebReader(dir_, web_files_, out_ + "/read", message)) return Fail(message);
    }
    return ok_;
  }

 private:
  bool Fail(const std::string& message) {
    Say(message);
    ok_ = false;
    return false;
  }

  bool Write(const std::string& name, const std::string& bytes) {
    std::string message;
    if (!WriteFileBytes(out_ + "/" + name, bytes, message)) return Fail(message);
    return true;
  }

  void FindGroups(const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
      if (!node.submenu.empty() && LeadsToPage(node)) {
        written_groups_.insert(TargetNumber(MenuCatalogue[node.index]));
        FindGroups(node.submenu);
      }
    }
  }

  // A picture as PNG, once; false (with a warning) when the issue lacks it
  // or the reader could not open it (a link out of the folder, a FIFO, ...).
  bool ExportPicture(const std::string& dos_path) {
    auto done = exported_.find(dos_path);
    if (done != exported_.end()) return done->second;
    std::string png;
    bool ok = LoadPicturePng(dir_, dos_path, png) && Write(names_.For(dos_path), png);
    return exported_[dos_path] = ok;
  }

  // The title pictures the issue has, the first (the cover) first.
  std::vector<PictureMarkup> TitlePictureMarkup() {
    std::vector<PictureMarkup> pictures;
    for (const TitlePictureShare& share : TitlePictures) {
      if (!ExportPicture(share.File)) continue;
      pictures.push_back({share.File, names_.For(share.File), TitlePictureAlt(pictures.size())});
    }
    return pictures;
  }

  std::string EntryLink(int index) { return Link(EntryPage(index), EntryTitle(index)); }

  // An article or picture entry: its body, then the way back to its menu,
  // to the entries before and after it in menu order, to the contents, and
  // (with the reader alongside) to the same entry in the reader.
  bool WriteEntry(size_t place) {
    int index = order_[place];
    EntryFiles files = FilesOf(index);
    std::vector<std::string> lines;
    bool has_text = !files.article.empty() && LoadArticleLines(dir_, files.article, lines);
    std::vector<PictureMarkup> pictures;
    for (size_t i = 0; i < files.pictures.size(); ++i) {
      const std::string& path = files.pictures[i];
      pictures.push_back({path, ExportPicture(path) ? names_.For(path) : "",
                          PictureAlt(index, i, files.pictures.size())});
    }
    std::string page = PageStart(EntryTitle(index));
    AppendEntryBody(page, index, has_text ? &lines : nullptr, pictures);
    lines = {};
    int group = MenuCatalogue[index].Group;
    std::string links = "<li>" + Link(GroupPage(group), "Vissza: " + GroupTitle(group)) + "</li>\n";
    if (place > 0) links += "<li>El\xC5\x91z\xC5\x91: " + EntryLink(order_[place - 1]) + "</li>\n";
    if (place + 1 < order_.size()) {
      links += "<li>K\xC3\xB6vetkez\xC5\x91: " + EntryLink(order_[place + 1]) + "</li>\n";
    }
    links += "<li>" + Link("index.html#tartalom", "Tartalomjegyz\xC3\xA9k") + "</li>\n";
    if (!web_files_.empty()) {
      links += "<li>" + Link(ReaderLink(index), "Megnyit\xC3\xA1s az olvas\xC3\xB3programban") +
               "</li>\n";
    }
    page += PageEnd(links);
    return Write(EntryPage(index), page);
  }

  // The table of contents: the menus' tree in menu order, each entry a
  // link to its page, each submenu beneath the entry that opens it.
  std::string Contents(const std::vector<MenuNode>& nodes) {
    std::string items;
    for (const MenuNode& node : nodes) {
      if (!LeadsToPage(node)) continue;
      items += "<li>" + ItemLink(node.index);
      if (!node.submenu.empty()) items += "\n" + Contents(node.submenu);
      items += "</li>\n";
    }
    return items.empty() ? "" : "<ul>\n" + items + "</ul>\n";
  }

  // An entry of a menu: a link where it leads to a page, else its title.
  std::string ItemLink(int index) {
    const MenuEntry& entry = MenuCatalogue[index];
    if (FilesOf(index).Shows()) return EntryLink(index);
    int target = entry.Kind == KindGroup ? TargetNumber(entry) : 0;
    if (written_groups_.count(target)) return Link(GroupPage(target), EntryTitle(index));
    return EscapeMarkup(EntryTitle(index));
  }

  // One menu: its entries in catalogue order as the reader lists them; the
  // top menu's page is the table of contents of the whole issue.
  bool WriteGroup(int group) {
    std::string heading = GroupTitle(group), main = "<h1>" + EscapeMarkup(heading) + "</h1>\n";
    std::string links;
    if (group == 1) {
      std::vector<PictureMarkup> titles = TitlePictureMarkup();
      if (!titles.empty()) AppendPicture(main, titles.front());
      main +=
          "<nav aria-labelledby=\"tartalom\">\n<h2 id=\"tartalom\">Tartalomjegyz\xC3\xA9k</h2>\n" +
          Contents(tree_) + "</nav>\n";
      if (titles.size() > 1) {
        // The others the reader opens with, drawn by lot.
        main +=
            "<section aria-labelledby=\"cimkepek\">\n<h2 id=\"cimkepek\">"
            "C\xC3\xADmk\xC3\xA9pek</h2>\n";
        for (size_t i = 1; i < titles.size(); ++i) AppendPicture(main, titles[i]);
        main += "</section>\n";
      }
      if (!web_files_.empty()) {
        links += "<li>" +
                 Link("read/index.html", "Az \xC3\xBAjs\xC3\xA1g az olvas\xC3\xB3programban") +
                 "</li>\n";
      }
    } else {
      std::string items;
      for (int i = 1; i <= CatalogueScanned; ++i) {
        if (MenuCatalogue[i].Group == group) items += "<li>" + ItemLink(i) + "</li>\n";
      }
      main += "<ul>\n" + items + "</ul>\n";
      int parent = MenuParent[group];
      if (written_groups_.count(parent)) {
        links += "<li>" + Link(GroupPage(parent), "Vissza: " + GroupTitle(parent)) + "</li>\n";
      }
      links += "<li>" + Link("index.html#tartalom", "Tartalomjegyz\xC3\xA9k") + "</li>\n";
    }
    return Write(GroupPage(group), PageStart(heading) + main + PageEnd(links));
  }

  std::string dir_, out_, web_files_;
  bool ok_ = true;
  std::vector<MenuNode> tree_;
  std::vector<int> order_;
  std::set<int> written_groups_;
  std::map<std::string, bool> exported_;
  PictureNames names_;
};

}  // namespace

int RunExport(const Invocation& invocation) {
  bool web = invocation.Has("--web"), epub = invocation.Has("--epub");
  bool single_file = invocation.Has("--single-file");
  std::string web_files = invocation.Value("--web-files");
  const std::vector<std::string>& paths = invocation.paths;
  if (((invocation.Has("--web-files") || single_file) && !web) || (epub && web)) {
    return invocation.Usage();
  }
  std::error_code error;
  if (!std::filesystem::is_directory(paths[0], error)) {
    Say("no issue directory " + platform::Quoted(paths[0]));
    return kExitRefused;
  }
  if (epub) return ExportEpub(paths[0], paths[1]);
  if (web && web_files.empty()) {
    web_files = DefaultWebFiles();
    if (web_files.empty()) {
      Say("the browser build is not installed; build it (cmake --preset web && cmake --build "
          "build-web) or name it with --web-files DIR");
      return kExitRefused;
    }
  }
  // Refused before anything is written, as a missing issue is.
  if (web && !IsWebBuild(web_files)) {
    Say(NoWebBuildMessage(web_files));
    return kExitRefused;
  }
  if (single_file) {
    std::string message;
    if (ExportSingleFile(paths[0], web_files, paths[1], message)) return 0;
    Say(message);
    return kExitFailed;
  }
  return Exporter(paths[0], paths[1], web_files).Run() ? 0 : kExitFailed;
}

}  // namespace tool
