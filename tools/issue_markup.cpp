#include "issue_markup.h"

#include <cstdio>
#include <memory>
#include <set>

#include "article_text.h"
#include "command.h"
#include "common/entry_article.h"
#include "file_bytes.h"
#include "issue_files.h"
#include "picture_file.h"
#include "platform/codepage.h"
#include "platform/dos_text_file.h"
#include "platform/shown_name.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "viewer/article.h"

namespace tool {
namespace {

// The entries of one group, and beneath each entry that opens a submenu its
// entries; walked tells the groups already taken, so no circle of groups
// (a hand-made catalogue may hold one) is followed twice.
std::vector<MenuNode> GroupTree(int group, std::set<int>& walked) {
  std::vector<MenuNode> nodes;
  walked.insert(group);
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    if (entry.Group != group) continue;
    MenuNode node{i, {}};
    int target = entry.Kind == KindGroup ? TargetNumber(entry) : 0;
    if (target >= 1 && target <= GroupCount && MenuParent[target] == group &&
        !walked.count(target)) {
      node.submenu = GroupTree(target, walked);
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

void AddShown(const std::vector<MenuNode>& nodes, std::vector<int>& order) {
  for (const MenuNode& node : nodes) {
    if (FilesOf(node.index).Shows()) order.push_back(node.index);
    AddShown(node.submenu, order);
  }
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

}  // namespace

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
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
}

std::string EntryTitle(int index) {
  return platform::CodePageToUtf8(MenuCatalogue[index].Title.View());
}

std::string GroupTitle(int group) {
  for (int i = 1; i <= CatalogueScanned && group != 1; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    if (entry.Kind == KindGroup && TargetNumber(entry) == group) {
      return EntryTitle(i);
    }
  }
  return kIssueTitle;
}

std::vector<MenuNode> MenuTree() {
  LoadCatalogue();
  std::set<int> walked;
  return GroupTree(1, walked);
}

EntryFiles FilesOf(int index) {
  const MenuEntry& entry = MenuCatalogue[index];
  std::string target(entry.Target.View());
  EntryFiles files;
  EntryArticle article;
  if (ArticleOfEntry(entry, article)) {
    files.article = article.Path.View();
    CountedString<20> picture = PictureForArticle(article.Path);
    if (!picture.Empty()) files.pictures.emplace_back(picture.View());
  } else if (entry.Kind == KindPicture) {
    files.pictures = {target};
  } else if (entry.Kind == KindPictureSeries) {
    // A series: the entry's picture, then the three that always follow it.
    files.pictures = {target};
    files.pictures.insert(files.pictures.end(), std::begin(SeriesPictures),
                          std::end(SeriesPictures));
  }
  return files;
}

bool LeadsToPage(const MenuNode& node) {
  if (FilesOf(node.index).Shows()) return true;
  for (const MenuNode& child : node.submenu) {
    if (LeadsToPage(child)) return true;
  }
  return false;
}

std::vector<int> ReadingOrder(const std::vector<MenuNode>& tree) {
  std::vector<int> order;
  AddShown(tree, order);
  return order;
}

std::string PictureAlt(int index, size_t picture, size_t pictures) {
  std::string alt = EntryTitle(index);
  if (pictures > 1) alt += " \xE2\x80\x93 " + std::to_string(picture + 1) + ". k\xC3\xA9p";
  return alt;
}

void WarnLeftOut(const std::string& dos_path, const std::string& why) {
  Warn(platform::ShownName(dos_path) + ": left out: " + why);
}

bool LoadArticleText(const std::string& dir, const std::string& dos_path, std::string& text) {
  text.clear();
  IssueFileOpen open = OpenIssueFile(dir, dos_path);
  bool cut = false;
  if (open.fd && ReadArticle(open.fd.get(), text, cut)) {
    if (cut) {
      Warn(platform::ShownName(dos_path) + ": larger than " +
           std::to_string(platform::kMaxTextBytes >> 20) +
           " MiB: exported as far as that, as the reader reads it");
    }
    return true;
  }
  if (open.fd) open.problem = "read error";
  if (open.problem != "missing") WarnLeftOut(dos_path, open.problem);
  text.clear();
  return false;
}

bool LoadPicturePng(const std::string& dir, const std::string& dos_path, std::string& png) {
  png.clear();
  IssueFileOpen open = OpenIssueFile(dir, dos_path);
  if (!open.fd) {
    WarnLeftOut(dos_path, open.problem);
    return false;
  }
  auto picture = std::make_unique<PcxPicture>();
  std::string header, message;
  bool too_short = false;
  if (!DecodePcxFd(open.fd.get(), *picture, header, too_short, message)) {
    WarnLeftOut(dos_path, too_short ? "no picture to export" : message);
    return false;
  }
  if (!EncodePalettePng(*picture, png)) {
    WarnLeftOut(dos_path, "cannot encode it as PNG");
    png.clear();
    return false;
  }
  return true;
}

const std::string& PictureNames::For(const std::string& dos_path) {
  auto known = names_.find(dos_path);
  if (known != names_.end()) return known->second;
  std::string name = dos_path.substr(dos_path.rfind('\\') + 1);
  name = name.substr(0, name.rfind('.'));
  for (char& c : name) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (!plain) c = '_';
  }
  if (name.empty()) name = "_";
  int uses = ++taken_[name];
  if (uses > 1) name += "-" + std::to_string(uses);
  return names_[dos_path] = "gfx/" + name + ".png";
}

std::string ReaderLink(int index) {
  return "read/index.html#entry=" + std::to_string(index);
}

void AppendEntryBody(std::string& out, int index, const std::string* text,
                     const std::vector<PictureMarkup>& pictures) {
  out += "<h1>";
  AppendEscaped(out, EntryTitle(index));
  out += "</h1>\n";
  EntryFiles files = FilesOf(index);
  if (!files.article.empty()) {
    if (text) {
      // Focusable, so that a line wider than the screen can be scrolled
      // to from the keyboard as well.
      out += "<pre class=\"article\" tabindex=\"0\">";
      AppendEscaped(out, *text);
      out += "</pre>\n";
    } else {
      out += "<p class=\"missing\">(Hi\xC3\xA1nyzik: " + EscapeMarkup(files.article) + ")</p>\n";
    }
  }
  for (const PictureMarkup& picture : pictures) {
    if (picture.src.empty()) {
      out += "<p class=\"missing\">(Hi\xC3\xA1nyzik: " + EscapeMarkup(picture.dos_path) + ")</p>\n";
    } else {
      out += "<p class=\"picture\"><img src=\"" + EscapeMarkup(picture.src) + "\" alt=\"" +
             EscapeMarkup(picture.alt) + "\" width=\"640\" height=\"400\"/></p>\n";
    }
  }
}

}  // namespace tool
