#include "export_epub.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "issue_files.h"
#include "issue_markup.h"
#include "platform/shown_name.h"
#include "sha256.h"
#include "shell/catalogue.h"
#include "shell/named_pictures.h"
#include "zip_writer.h"

namespace tool {
namespace {

constexpr const char* kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "<rootfiles>\n"
    "<rootfile full-path=\"EPUB/package.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "</rootfiles>\n"
    "</container>\n";

// A reading system sets the type; this keeps a pre-formatted block at the
// text's size, wrapping one of its lines only where the screen would cut
// it off (a reading system may not scroll it), fits the pictures and the
// cover to the screen, and draws pixel art sharp.
constexpr const char* kStyle =
    "h1 { font-size: 1.4em; line-height: 1.3; }\n"
    "h2 { font-size: 1.15em; line-height: 1.3; }\n"
    ".centred { text-align: center; }\n"
    "pre { font-family: \"DejaVu Sans Mono\", monospace; font-size: 1em; line-height: 1.25;\n"
    "  white-space: pre-wrap; overflow-wrap: break-word; }\n"
    "p.picture img, p.cover img { display: block; width: 100%; max-width: 640px; height: auto;\n"
    "  margin: 0 auto; image-rendering: crisp-edges; image-rendering: pixelated; }\n"
    "p.cover img { max-height: 95vh; object-fit: contain; }\n";

constexpr const char* kXhtml = "application/xhtml+xml";
constexpr const char* kNcx = "application/x-dtbncx+xml";

// What the book says of its accessibility, in words for a person, in the
// book's language.
constexpr const char* kSummary =
    "A cikkek valódi szövegként, olvasási sorrendben állnak, mindegyik a saját címével; a "
    "bekezdések a képernyő szélességéhez igazodnak, a cikkeken belüli címek szerint lehet "
    "lépkedni, a karakterekből rajzolt ábrák és táblázatok pedig megtartják alakjukat. A "
    "tartalomjegyzék a lapszám menüit követi. A képeket csak a címük írja le, hosszabb leírásuk "
    "nincs. Hang, mozgás és villogás nincs benne.";

// A content document: its start, the body (appended by the caller, so
// that a long article is held once more at most), then kXhtmlEnd.
std::string XhtmlStart(const std::string& title) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\""
         " lang=\"hu\" xml:lang=\"hu\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
         EscapeMarkup(title) +
         "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n</head>\n"
         "<body>\n<main>\n";
}

constexpr const char* kXhtmlEnd = "</main>\n</body>\n</html>\n";

std::string EntryDocument(int index) {
  return "entry" + std::to_string(index) + ".xhtml";
}

// "gfx/HOBBIT.png" -> "img-HOBBIT": a manifest id (an XML name).
std::string PictureId(const std::string& name) {
  return "img-" + name.substr(4, name.size() - 8);
}

std::string Utc(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  tm utc{};
  char text[32] = "1970-01-01T00:00:00Z";
  if (gmtime_r(&t, &utc)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The name-based UUID (version 8: from SHA-256) of the book's content.
std::string ContentUuid(Sha256& hash) {
  std::array<uint8_t, 32> digest = hash.Finish();
  digest[6] = static_cast<uint8_t>((digest[6] & 0x0F) | 0x80);
  digest[8] = static_cast<uint8_t>((digest[8] & 0x3F) | 0x80);
  std::string uuid = "urn:uuid:";
  const char* hex = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
    uuid += hex[digest[i] >> 4];
    uuid += hex[digest[i] & 0x0F];
  }
  return uuid;
}

class EpubExporter {
 public:
  EpubExporter(std::string dir, const std::string& out_path, int64_t modified)
      : dir_(std::move(dir)),
        file_(out_path),
        zip_(file_, ZipTime(modified)),
        modified_(modified) {}

  bool Run() {
    tree_ = MenuTree();
    std::vector<int> order = ReadingOrder(tree_);
    for (size_t i = 0; i < order.size(); ++i) play_order_[order[i]] = static_cast<int>(i + 1);
    WarnUnopenable(dir_);
    // mimetype first and stored, so that a reader knows the file by it.
    if (!zip_.Add("mimetype", "application/epub+zip", false) ||
        !zip_.Add("META-INF/container.xml", kContainer, true)) {
      return Fail(zip_.error());
    }
    AddCover();
    for (int index : order) {
      if (!AddEntry(index)) return false;
    }
    if (!Add("style.css", kStyle, "css", "text/css", "") ||
        !Add("nav.xhtml", NavDocument(order), "nav", kXhtml, "nav")) {
      return false;
    }
    spine_.insert(spine_.begin(), {"cover", "nav"});
    // The identifier is the hash of the content; the NCX, which only says
    // again what the navigation document says, and the package carry it.
    uuid_ = ContentUuid(content_);
    if (!Add("toc.ncx", Ncx(), "ncx", kNcx, "")) return false;
    if (!zip_.Add("EPUB/package.opf", Package(), true) || !zip_.Finish()) {
      return Fail(zip_.error());
    }
    if (!file_.Commit()) return Fail(file_.error());
    return true;
  }

 private:
  struct Item {
    std::string id, href, media_type, properties;
  };

  bool Fail(const std::string& message) {
    Say(message);
    return false;
  }

  // A file of the book beneath EPUB/, listed in the manifest, hashed into
  // the identifier.
  bool Add(const std::string& href, const std::string& bytes, const std::string& id,
           const std::string& media_type, const std::string& properties) {
    std::string name = "EPUB/" + href;
    if (uuid_.empty()) {
      content_.Add(name);
      content_.Add(std::string_view("\0", 1));
      content_.Add(std::to_string(bytes.size()) + ":");
      content_.Add(bytes);
    }
    // PNG is compressed already.
    if (!zip_.Add(name, bytes, media_type != "image/png")) return Fail(zip_.error());
    manifest_.push_back({id, href, media_type, properties});
    return true;
  }

  // A picture's PNG, once however many entries show it; "" when the issue
  // lacks it or the reader would not open it.
  std::string Picture(const std::string& dos_path, const std::string& properties = "") {
    auto known = pictures_.find(dos_path);
    if (known != pictures_.end()) return known->second;
    std::string png, href;
    if (LoadPicturePng(dir_, dos_path, png)) {
      href = names_.For(dos_path);
      if (!Add(href, png, PictureId(href), "image/png", properties)) href.clear();
      has_pictures_ = true;
    }
    return pictures_[dos_path] = href;
  }

  // The cover: the first title picture the issue has, under the issue's
  // name; only the name when it has none.
  void AddCover() {
    std::string body =
        "<section epub:type=\"cover\">\n<h1>" + EscapeMarkup(kIssueTitle) + "</h1>\n";
    for (const TitlePictureShare& share : TitlePictures) {
      std::string src = Picture(share.File, "cover-image");
      if (src.empty()) continue;
      body += "<p class=\"cover\"><img src=\"" + EscapeMarkup(src) + "\" alt=\"" +
              EscapeMarkup(TitlePictureAlt(0)) + "\" width=\"640\" height=\"400\"/></p>\n";
      break;
    }
    Add("cover.xhtml", XhtmlStart(kIssueTitle) + body + "</section>\n" + kXhtmlEnd, "cover", kXhtml,
        "");
  }

  bool AddEntry(int index) {
    EntryFiles files = FilesOf(index);
    std::vector<std::string> lines;
    bool has_text = !files.article.empty() && LoadArticleLines(dir_, files.article, lines);
    if (has_text && description_.empty()) description_ = FirstSentence(lines);
    std::vector<PictureMarkup> pictures;
    for (size_t i = 0; i < files.pictures.size(); ++i) {
      pictures.push_back({files.pictures[i], Picture(files.pictures[i]),
                          PictureAlt(index, i, files.pictures.size())});
    }
    std::string document = XhtmlStart(EntryTitle(index));
    AppendEntryBody(document, index, has_text ? &lines : nullptr, pictures);
    lines = {};
    document += kXhtmlEnd;
    std::string id = "entry" + std::to_string(index);
    if (!Add(EntryDocument(index), document, id, kXhtml, "")) {
      return false;
    }
    spine_.push_back(id);
    return true;
  }

  // The document a menu entry leads to: its own, or for a submenu that of
  // the first entry beneath it that shows something.
  static std::string TargetOf(const MenuNode& node) {
    if (FilesOf(node.index).Shows()) return EntryDocument(node.index);
    for (const MenuNode& child : node.submenu) {
      if (LeadsToPage(child)) return TargetOf(child);
    }
    return "";
  }

  // The menus' tree as nested lists: every entry that leads to something
  // a link (a submenu's title to its first entry, so that a reading
  // system or a converter finds each label where it points), a submenu's
  // entries beneath its title.
  static std::string NavList(const std::vector<MenuNode>& nodes) {
    std::string items;
    for (const MenuNode& node : nodes) {
      if (!LeadsToPage(node)) continue;
      items +=
          "<li><a href=\"" + TargetOf(node) + "\">" + EscapeMarkup(EntryTitle(node.index)) + "</a>";
      if (!FilesOf(node.index).Shows()) items += "\n" + NavList(node.submenu);
      items += "</li>\n";
    }
    return "<ol>\n" + items + "</ol>\n";
  }

  // The same tree as the NCX's navigation points, for reading systems of
  // EPUB 2 and the converters that read only that. A point's play order is
  // its document's place in the spine, so points to the same document
  // share it.
  std::string NavPoints(const std::vector<MenuNode>& nodes, int& next_id, int depth,
                        int& deepest) const {
    std::string points;
    deepest = std::max(deepest, depth);
    for (const MenuNode& node : nodes) {
      if (!LeadsToPage(node)) continue;
      std::string target = TargetOf(node);
      int order = play_order_.at(std::stoi(target.substr(5)));
      points += "<navPoint id=\"np" + std::to_string(next_id++) + "\" playOrder=\"" +
                std::to_string(order) + "\">\n<navLabel><text>" +
                EscapeMarkup(EntryTitle(node.index)) + "</text></navLabel>\n<content src=\"" +
                target + "\"/>\n";
      if (!FilesOf(node.index).Shows()) {
        points += NavPoints(node.submenu, next_id, depth + 1, deepest);
      }
      points += "</navPoint>\n";
    }
    return points;
  }

  std::string Ncx() const {
    int next_id = 1, deepest = 1;
    std::string points = NavPoints(tree_, next_id, 1, deepest);
    if (points.empty()) {
      points = "<navPoint id=\"np1\" playOrder=\"1\">\n<navLabel><text>" +
               EscapeMarkup(kIssueTitle) +
               "</text></navLabel>\n<content src=\"cover.xhtml\"/>\n</navPoint>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" "
           "xml:lang=\"hu\">\n<head>\n<meta name=\"dtb:uid\" content=\"" +
           uuid_ + "\"/>\n<meta name=\"dtb:depth\" content=\"" + std::to_string(deepest) +
           "\"/>\n<meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
           "<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n</head>\n<docTitle><text>" +
           EscapeMarkup(kIssueTitle) + "</text></docTitle>\n<navMap>\n" + points +
           "</navMap>\n</ncx>\n";
  }

  std::string NavDocument(const std::vector<int>& order) const {
    std::string contents = "Tartalomjegyz\xC3\xA9k";
    std::string body = "<nav epub:type=\"toc\" id=\"toc\" role=\"doc-toc\">\n<h1>" + contents +
                       "</h1>\n" +
                       (order.empty() ? "<ol>\n<li><a href=\"cover.xhtml\">" +
                                            EscapeMarkup(kIssueTitle) + "</a></li>\n</ol>\n"
                                      : NavList(tree_)) +
                       "</nav>\n";
    body +=
        "<nav epub:type=\"landmarks\" id=\"landmarks\" hidden=\"hidden\">\n<h2>"
        "T\xC3\xA1j\xC3\xA9koz\xC3\xB3"
        "d\xC3\xA1si pontok</h2>\n<ol>\n"
        "<li><a epub:type=\"cover\" href=\"cover.xhtml\">Bor\xC3\xADt\xC3\xB3</a></li>\n"
        "<li><a epub:type=\"toc\" href=\"nav.xhtml#toc\">" +
        contents + "</a></li>\n";
    std::optional<int> first;
    for (int index : order) {
      if (!FilesOf(index).article.empty()) {
        first = index;
        break;
      }
    }
    if (!first && !order.empty()) first = order.front();
    if (first) {
      body += "<li><a epub:type=\"bodymatter\" href=\"" + EntryDocument(*first) + "\">" +
              EscapeMarkup(EntryTitle(*first)) + "</a></li>\n";
    }
    body += "</ol>\n</nav>\n";
    return XhtmlStart(contents) + body + kXhtmlEnd;
  }

  static std::string Meta(const std::string& property, const std::string& value) {
    return "<meta property=\"" + property + "\">" + EscapeMarkup(value) + "</meta>\n";
  }

  // What the book offers a reader who cannot see the pictures, or reads
  // with a screen reader: text, a table of contents, headings, reading
  // order, and the pictures' titles as their text.
  std::string Accessibility() const {
    std::string meta = Meta("schema:accessMode", "textual");
    if (has_pictures_) meta += Meta("schema:accessMode", "visual");
    meta += Meta("schema:accessModeSufficient", has_pictures_ ? "textual,visual" : "textual");
    for (const char* feature : {"tableOfContents", "structuralNavigation", "readingOrder"}) {
      meta += Meta("schema:accessibilityFeature", feature);
    }
    if (has_pictures_) meta += Meta("schema:accessibilityFeature", "alternativeText");
    meta += Meta("schema:accessibilityHazard", "none");
    return meta + Meta("schema:accessibilitySummary", kSummary);
  }

  // Who made the issue, as it says itself: the authors its menus name
  // (in the order the menus first name them), its editors as publisher,
  // and the first sentence of its first article as what it is.
  std::string Credits() const {
    std::string credits;
    for (const std::string& author : IssueAuthors()) {
      credits += "<dc:creator>" + EscapeMarkup(author) + "</dc:creator>\n";
    }
    credits += "<dc:publisher>" + EscapeMarkup(IssuePublisher()) + "</dc:publisher>\n";
    if (!description_.empty()) {
      credits += "<dc:description>" + EscapeMarkup(description_) + "</dc:description>\n";
    }
    return credits;
  }

  std::string Package() {
    std::string opf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
        "unique-identifier=\"uid\" xml:lang=\"hu\">\n"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "<dc:identifier id=\"uid\">" +
        uuid_ + "</dc:identifier>\n<dc:title>" + EscapeMarkup(kIssueTitle) +
        "</dc:title>\n<dc:language>hu</dc:language>\n" + Credits() +
        Meta("dcterms:modified", Utc(modified_)) + Accessibility() + "</metadata>\n<manifest>\n";
    for (const Item& item : manifest_) {
      opf += "<item id=\"" + item.id + "\" href=\"" + EscapeMarkup(item.href) + "\" media-type=\"" +
             item.media_type + "\"";
      if (!item.properties.empty()) opf += " properties=\"" + item.properties + "\"";
      opf += "/>\n";
    }
    opf += "</manifest>\n<spine toc=\"ncx\">\n";
    for (const std::string& id : spine_) opf += "<itemref idref=\"" + id + "\"/>\n";
    return opf + "</spine>\n</package>\n";
  }

  std::string dir_;
  OutputFile file_;
  ZipWriter zip_;
  int64_t modified_;
  std::vector<MenuNode> tree_;
  std::vector<Item> manifest_;
  std::vector<std::string> spine_;
  std::map<std::string, std::string> pictures_;
  PictureNames names_;
  Sha256 content_;
  std::string uuid_;  // set once the content is all hashed
  std::map<int, int> play_order_;
  std::string description_;
  bool has_pictures_ = false;
};

constexpr int64_t kLastSecondOf9999 = 253402300799;

// When the issue was last changed: SOURCE_DATE_EPOCH when it is set (as
// reproducible builds set it), else the newest time of the files of the
// issue that the reader would open; 1980-01-01, the first a zip can say,
// when there are none.
bool ModifiedTime(const std::string& dir, int64_t& seconds) {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    std::string text = epoch;
    if (text.empty() || text.size() > 12 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
      Say("SOURCE_DATE_EPOCH is " + platform::Quoted(text) +
          ", not a number of seconds since 1970");
      return false;
    }
    seconds = std::stoll(text);
    // A date the book can state: years 1970 to 9999.
    if (seconds > kLastSecondOf9999) {
      Say("SOURCE_DATE_EPOCH is " + platform::Quoted(text) +
          ", after the end of the year 9999 (at most " + std::to_string(kLastSecondOf9999) + ")");
      return false;
    }
    return true;
  }
  seconds = 315532800;
  bool any = false;
  for (const IssueFile& file : IssueFiles()) {
    IssueFileOpen open = OpenIssueFile(dir, file.dos_path);
    struct stat info {};
    if (!open.fd || fstat(open.fd.get(), &info) != 0) continue;
    if (!any || info.st_mtime > seconds) seconds = info.st_mtime;
    any = true;
  }
  return true;
}

}  // namespace

int ExportEpub(const std::string& issue_dir, const std::string& out_path) {
  int64_t modified = 0;
  if (!ModifiedTime(issue_dir, modified)) return kExitRefused;
  return EpubExporter(issue_dir, out_path, modified).Run() ? 0 : kExitFailed;
}

}  // namespace tool
