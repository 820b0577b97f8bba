/*
 * Turns catalogue entries and their files into pieces of markup and into the lists an export is
 * built from. The menu is walked from group 1 into a tree, the tree is flattened into a reading
 * order, and an entry's index leads to its article and pictures. Article bytes are read as lines,
 * grouped into blocks by BuildArticleModel, then converted to UTF-8 and escaped as they are
 * appended to the output. Titles and file lists come from the global catalogue, so MenuTree or
 * LoadCatalogue has to run before entry indexes are used.
 */
#include "issue_markup.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "article_text.h"
#include "command.h"
#include "common/entry_article.h"
#include "file_bytes.h"
#include "frontends/article_model.h"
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
    // A submenu is followed only when its number is in range, MenuParent agrees that it hangs
    // beneath this group, and it has not been walked yet. An entry that fails one of these stays
    // in the list as a node with an empty submenu.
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
bool ReadArticle(int fd, std::vector<std::string>& lines, bool& cut) {
  StoredLines stored(
      [](const StoredLine& line, void* context) {
        if (line.number > kMaxArticleLines) return false;
        static_cast<std::vector<std::string>*>(context)->push_back(
            ShownLine(line.bytes.substr(0, kReaderLineBytes)));
        return true;
      },
      &lines);
  if (!ReadBounded(
          fd, platform::kMaxTextBytes, [&](std::string_view piece) { return stored.Feed(piece); },
          cut)) {
    return false;
  }
  stored.Finish();
  return true;
}

// Code-page text as the text of markup.
void AppendShown(std::string& out, std::string_view bytes) {
  AppendEscaped(out, platform::CodePageToUtf8(bytes));
}

// A block's lines, each ended by `end` but the last; what a line is
// indented beyond the block's least stays, as no-break spaces where
// markup would fold it (nbsp).
void AppendLines(std::string& out, const platform::ArticleBlock& block, const char* end,
                 bool nbsp) {
  bool first = true;
  for (std::string_view line : platform::BlockLines(block)) {
    if (!first) out += end;
    first = false;
    // The length 2 is needed because the set holds a NUL, at which a plain literal would end. A
    // line of nothing but spaces and NULs gives npos and is all indent.
    size_t indent = line.find_first_not_of(std::string_view(" \0", 2));
    if (indent == std::string_view::npos) indent = line.size();
    for (size_t i = 0; i < indent; ++i) out += nbsp ? "\xC2\xA0" : " ";
    AppendShown(out, line.substr(indent));
  }
}

// What kind of list an item's marker starts: bullets, numbers, small or
// capital letters; items of one kind in a row are one list.
char ListKind(const std::string& marker) {
  unsigned char first = static_cast<unsigned char>(marker[0]);
  if (first >= '0' && first <= '9') return '1';
  if (first >= 'a' && first <= 'z') return 'a';
  if (first >= 'A' && first <= 'Z') return 'A';
  return '-';
}

// An ordered item's own number, so that a list that skips or starts late
// keeps the author's numbers: "3." is 3, "c)" is 3.
int ItemNumber(const std::string& marker) {
  char kind = ListKind(marker);
  if (kind == 'a' || kind == 'A') return marker[0] - kind + 1;
  int number = 0;
  for (char c : marker) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number;
}

void AppendList(std::string& out, const std::vector<platform::ArticleBlock>& blocks, size_t& b) {
  char kind = ListKind(blocks[b].marker);
  const char* tag = kind == '-' ? "ul" : "ol";
  out += std::string("<") + tag;
  if (kind == 'a' || kind == 'A') out += std::string(" type=\"") + kind + "\"";
  out += ">\n";
  // A change of kind ends the list even when the next block is an item too; AppendArticle then
  // starts a new list with that one.
  for (; b < blocks.size() && blocks[b].kind == platform::ArticleBlockKind::kListItem &&
         ListKind(blocks[b].marker) == kind;
       ++b) {
    out += "<li";
    if (kind != '-') out += " value=\"" + std::to_string(ItemNumber(blocks[b].marker)) + "\"";
    out += ">";
    AppendShown(out, blocks[b].text);
    out += "</li>\n";
  }
  out += std::string("</") + tag + ">\n";
  // The caller's loop adds one to b after this. With items at 4, 5 and 6 the loop above ends at 7,
  // this makes it 6, and the caller goes on at 7; without it block 7 would be skipped.
  --b;
}

}  // namespace

void AppendArticle(std::string& out, const std::vector<std::string>& lines) {
  std::vector<std::string_view> views(lines.begin(), lines.end());
  platform::ArticleModel model = platform::BuildArticleModel(views);
  const std::vector<platform::ArticleBlock>& blocks = model.blocks;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const platform::ArticleBlock& block = blocks[b];
    const char* centred = block.centred ? " class=\"centred\"" : "";
    switch (block.kind) {
      case platform::ArticleBlockKind::kHeading:
        out += std::string("<h2") + centred + ">";
        AppendLines(out, block, "<br/>\n", true);
        out += "</h2>\n";
        break;
      case platform::ArticleBlockKind::kParagraph:
        out += "<p>";
        AppendShown(out, block.text);
        out += "</p>\n";
        break;
      case platform::ArticleBlockKind::kLineGroup:
        out += block.centred ? "<p class=\"lines centred\">" : "<p class=\"lines\">";
        AppendLines(out, block, "<br/>\n", true);
        out += "</p>\n";
        break;
      case platform::ArticleBlockKind::kListItem:
        AppendList(out, blocks, b);
        break;
      case platform::ArticleBlockKind::kRule:
        out += "<hr/>\n";
        break;
      case platform::ArticleBlockKind::kPreformatted:
        out += "<pre tabindex=\"0\">";
        AppendLines(out, block, "\n", false);
        out += "</pre>\n";
        break;
    }
  }
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

// Going byte by byte is right for UTF-8, as no byte of a longer character equals one of these
// four. The single quote stays as it is, so attribute values have to stand in double quotes. text
// must not point into out, whose buffer reserve may move.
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
  // For group 1, the top of the menu, the loop does not run at all and the issue's title is the
  // answer; a group that no entry opens gets it as well.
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
  // The article test comes first, so Kind is looked at only for entries that open no article. An
  // article brings at most one picture. An entry that fits none of the three cases leaves files as
  // it was made.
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
  // picture counts from 0 and the text from 1: the first of four ends in "1. kép". A picture that
  // stands alone gets the title only.
  if (pictures > 1) alt += " \xE2\x80\x93 " + std::to_string(picture + 1) + ". k\xC3\xA9p";
  return alt;
}

void WarnLeftOut(const std::string& dos_path, const std::string& why) {
  Warn(platform::ShownName(dos_path) + ": left out: " + why);
}

// The two loaders below return false without a word when a file cannot be opened, so this is where
// such files are reported. The list has no repeats, so each file gets at most one warning here.
void WarnUnopenable(const std::string& dir) {
  for (const IssueFile& file : IssueFiles()) {
    IssueFileOpen open = OpenIssueFile(dir, file.dos_path);
    if (!open.fd) WarnLeftOut(file.dos_path + " (" + file.named_by + ")", open.problem);
  }
}

// False means there is no text to show; true with no lines is an empty article. A cut file still
// counts as loaded, with a warning.
bool LoadArticleLines(const std::string& dir, const std::string& dos_path,
                      std::vector<std::string>& lines) {
  lines.clear();
  IssueFileOpen open = OpenIssueFile(dir, dos_path);
  if (!open.fd) return false;
  bool cut = false;
  if (!ReadArticle(open.fd.get(), lines, cut)) {
    WarnLeftOut(dos_path, "read error");
    lines.clear();
    return false;
  }
  if (cut) {
    Warn(platform::ShownName(dos_path) + ": larger than " +
         std::to_string(platform::kMaxTextBytes >> 20) +
         " MiB: exported as far as that, as the reader reads it");
  }
  return true;
}

bool LoadPicturePng(const std::string& dir, const std::string& dos_path, std::string& png) {
  png.clear();
  IssueFileOpen open = OpenIssueFile(dir, dos_path);
  if (!open.fd) return false;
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

// The first path with a given base name gets it plain, later ones get a number: "A\KEP.PCX" gives
// "gfx/KEP.png", then "B\KEP.PCX" gives "gfx/KEP-2.png". The answer is kept in names_, so asking
// again returns the same name, but which path gets the number depends on the order of the first
// calls.
const std::string& PictureNames::For(const std::string& dos_path) {
  auto known = names_.find(dos_path);
  if (known != names_.end()) return known->second;
  // Without a backslash rfind gives npos, and npos + 1 is 0, so the whole path is the name. Only
  // the last dot ends it: "A.B.PCX" becomes "A.B" and then "A_B".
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

namespace {

// "B.r.u.m.o." and "Brumo" are one name: only its letters count, in
// either case.
bool SameName(std::string_view a, std::string_view b) {
  auto key = [](std::string_view name) {
    std::string letters;
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      // Bytes above 127, the parts of accented letters in UTF-8, are kept unchanged, so those
      // letters are compared exactly, while ASCII letters are compared without case. Digits count
      // too.
      bool ascii = (c & 0x80) == 0;
      if (!ascii || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) letters += c;
    }
    return letters;
  };
  return key(a) == key(b);
}

}  // namespace

std::vector<std::string> IssueAuthors() {
  std::vector<std::string> authors;
  for (int index : ReadingOrder(MenuTree())) {
    std::string title = EntryTitle(index), author;
    size_t at;
    // The separators are tried in this order and the first kind that occurs decides. The author
    // stands before the first " : ", but after the last " - " or " by ", so "One - Two - Brumo"
    // gives "Brumo".
    if ((at = title.find(" : ")) != std::string::npos) {
      author = title.substr(0, at);
    } else if ((at = title.rfind(" - ")) != std::string::npos) {
      author = title.substr(at + 3);
    } else if ((at = title.rfind(" by ")) != std::string::npos) {
      author = title.substr(at + 4);
    }
    size_t begin = author.find_first_not_of(' '), end = author.find_last_not_of(' ');
    if (begin == std::string::npos) continue;
    author = author.substr(begin, end - begin + 1);
    if (std::find_if(authors.begin(), authors.end(), [&](const std::string& known) {
          return SameName(known, author);
        }) == authors.end()) {
      authors.push_back(author);
    }
  }
  return authors;
}

std::string IssuePublisher() {
  return std::string("A ") + kIssueTitle + " szerkeszt\xC5\x91s\xC3\xA9ge";
}

std::string FirstSentence(const std::vector<std::string>& lines) {
  std::vector<std::string_view> views(lines.begin(), lines.end());
  for (const platform::ArticleBlock& block : platform::BuildArticleModel(views).blocks) {
    if (block.kind != platform::ArticleBlockKind::kParagraph) continue;
    std::string text = platform::CodePageToUtf8(block.text);
    // A sentence ends at . ! or ? before a blank and a capital: "a Kvarn
    // Ultra X. lemezén" goes on.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
      // A mark at the very end of the text is left to the return below, which gives the whole
      // paragraph.
      if ((text[i] == '.' || text[i] == '!' || text[i] == '?') && text[i + 1] == ' ') {
        size_t next = i + 2;
        char32_t ch = platform::NextUtf8(text, next);
        // The accented capitals up to U+00DE, without the multiplication sign U+00D7 that lies
        // among them; Ő and Ű stand apart at U+0150 and U+0170.
        bool capital = (ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) ||
                       ch == 0x150 || ch == 0x170;
        if (capital) return text.substr(0, i + 1);
      }
    }
    return text;
  }
  return "";
}

std::string TitlePictureAlt(size_t number) {
  std::string alt = std::string(kIssueTitle) + " \xE2\x80\x93 ";
  if (number > 0) alt += std::to_string(number + 1) + ". ";
  return alt + "c\xC3\xADmk\xC3\xA9p";
}

void AppendPicture(std::string& out, const PictureMarkup& picture) {
  // An empty src stands for a picture that could not be had; a note with the alt text takes its
  // place.
  if (picture.src.empty()) {
    out += "<p class=\"missing\">(Hi\xC3\xA1nyzik a k\xC3\xA9p: " + EscapeMarkup(picture.alt) +
           ")</p>\n";
  } else {
    out += "<p class=\"picture\"><img src=\"" + EscapeMarkup(picture.src) + "\" alt=\"" +
           EscapeMarkup(picture.alt) + "\" width=\"640\" height=\"400\"/></p>\n";
  }
}

void AppendEntryBody(std::string& out, int index, const std::vector<std::string>* lines,
                     const std::vector<PictureMarkup>& pictures) {
  out += "<h1>";
  AppendEscaped(out, EntryTitle(index));
  out += "</h1>\n";
  EntryFiles files = FilesOf(index);
  if (!files.article.empty()) {
    // A null lines means that there is no article text to show, while an empty one adds nothing.
    // The pictures are those the caller passes; files.pictures is not looked at here.
    if (lines) {
      AppendArticle(out, *lines);
    } else {
      out += "<p class=\"missing\">(Hi\xC3\xA1nyzik: " + EscapeMarkup(files.article) + ")</p>\n";
    }
  }
  for (const PictureMarkup& picture : pictures) AppendPicture(out, picture);
}

}  // namespace tool
