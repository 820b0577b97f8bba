#include "export_epub.h"

#include <sys/stat.h>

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

// A reading system sets the type; this only keeps an article's lines
// pre-formatted, wrapping one only where the screen would cut it off.
constexpr const char* kStyle =
    "h1 { font-size: 1.4em; line-height: 1.3; }\n"
    "pre.article { font-family: \"DejaVu Sans Mono\", monospace; font-size: 0.8em;\n"
    "  line-height: 1.25; white-space: pre-wrap; overflow-wrap: break-word; }\n"
    "p.picture img { display: block; width: 100%; max-width: 640px; height: auto; }\n"
    "p.cover { text-align: center; }\n";

constexpr const char* kXhtml = "application/xhtml+xml";

// What the book says of its accessibility, in words for a person.
constexpr const char* kSummary =
    "The articles are real text in reading order, with a heading each, pre-formatted as the "
    "disk magazine showed them so that pictures drawn with characters keep their shape; long "
    "lines wrap where the screen is too narrow. The table of contents follows the menus of the "
    "issue. Pictures are given only by their titles as text alternatives: they have no longer "
    "descriptions. There is no sound, motion or flashing.";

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
    // The package last: its identifier is the hash of all the rest.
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
    content_.Add(name);
    content_.Add(std::string_view("\0", 1));
    content_.Add(std::to_string(bytes.size()) + ":");
    content_.Add(bytes);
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
              EscapeMarkup(std::string(kIssueTitle) + " \xE2\x80\x93 c\xC3\xADmk\xC3\xA9p") +
              "\" width=\"640\" height=\"400\"/></p>\n";
      break;
    }
    Add("cover.xhtml", XhtmlStart(kIssueTitle) + body + "</section>\n" + kXhtmlEnd, "cover", kXhtml,
        "");
  }

  bool AddEntry(int index) {
    EntryFiles files = FilesOf(index);
    std::string text;
    bool has_text = !files.article.empty() && LoadArticleText(dir_, files.article, text);
    std::vector<PictureMarkup> pictures;
    for (size_t i = 0; i < files.pictures.size(); ++i) {
      pictures.push_back({files.pictures[i], Picture(files.pictures[i]),
                          PictureAlt(index, i, files.pictures.size())});
    }
    std::string document = XhtmlStart(EntryTitle(index));
    AppendEntryBody(document, index, has_text ? &text : nullptr, pictures);
    text = std::string();
    document += kXhtmlEnd;
    std::string id = "entry" + std::to_string(index);
    if (!Add(EntryDocument(index), document, id, kXhtml, "")) {
      return false;
    }
    spine_.push_back(id);
    return true;
  }

  // The menus' tree as nested lists: an entry that shows something as a
  // link to its document, a submenu as its title over its entries.
  static std::string NavList(const std::vector<MenuNode>& nodes) {
    std::string items;
    for (const MenuNode& node : nodes) {
      if (!LeadsToPage(node)) continue;
      std::string title = EscapeMarkup(EntryTitle(node.index));
      if (FilesOf(node.index).Shows()) {
        items += "<li><a href=\"" + EntryDocument(node.index) + "\">" + title + "</a></li>\n";
      } else {
        items += "<li><span>" + title + "</span>\n" + NavList(node.submenu) + "</li>\n";
      }
    }
    return "<ol>\n" + items + "</ol>\n";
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
    return meta + "<meta property=\"schema:accessibilitySummary\" xml:lang=\"en\">" +
           EscapeMarkup(kSummary) + "</meta>\n";
  }

  std::string Package() {
    std::string opf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
        "unique-identifier=\"uid\" xml:lang=\"hu\">\n"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "<dc:identifier id=\"uid\">" +
        ContentUuid(content_) + "</dc:identifier>\n<dc:title>" + EscapeMarkup(kIssueTitle) +
        "</dc:title>\n<dc:language>hu</dc:language>\n" + Meta("dcterms:modified", Utc(modified_)) +
        Accessibility() + "</metadata>\n<manifest>\n";
    for (const Item& item : manifest_) {
      opf += "<item id=\"" + item.id + "\" href=\"" + EscapeMarkup(item.href) + "\" media-type=\"" +
             item.media_type + "\"";
      if (!item.properties.empty()) opf += " properties=\"" + item.properties + "\"";
      opf += "/>\n";
    }
    opf += "</manifest>\n<spine>\n";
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
  bool has_pictures_ = false;
};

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
    return true;
  }
  seconds = 315532800;
  bool any = false;
  std::vector<IssueFile> files = IssueArticles();
  for (const IssueFile& picture : IssuePictures()) files.push_back(picture);
  std::set<std::string> seen;
  for (const IssueFile& file : files) {
    if (!seen.insert(file.dos_path).second) continue;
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
