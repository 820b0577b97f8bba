// zara10-tool export --epub: the book Debian's epubcheck accepts without an
// error or a warning, for the sample issue and for a small issue with odd
// titles and missing files; its table of contents against the catalogue in
// menu order; the same bytes from two exports; a stranger's folder with a
// link out exported without what it points at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "issue_files.h"
#include "platform/codepage.h"
#include "shell/catalogue.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kSampleIssue = std::string(ZARA10_BUILD_DIR) + "/sample-issue";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One file of the book, read by Python's zipfile: a reader of our zip
// files that is not our own code.
std::string Entry(const std::string& epub, const std::string& name) {
  test::RunResult read =
      test::RunProgram({"/usr/bin/python3", "-c",
                        "import sys, zipfile\n"
                        "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
                        epub, name});
  EXPECT_EQ(read.exit_code, 0) << name << ": " << read.err;
  return read.out;
}

// Every file of the book, in the zip's order.
std::vector<std::string> Names(const std::string& epub) {
  test::RunResult list = test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys, zipfile\nprint('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))", epub});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  std::vector<std::string> names;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

void ExpectEpubcheckAccepts(const std::string& epub) {
  test::RunResult check =
      test::RunProgram({"/usr/bin/java", "-jar", "/usr/share/java/epubcheck.jar", epub});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("No errors or warnings detected."), std::string::npos)
      << check.out << check.err;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

bool ShowsAPage(uint8_t kind) {
  return kind == KindArticle || kind == KindArticleNoPrint || kind == KindArticleSuffixed ||
         kind == KindPicture || kind == KindPictureSeries;
}

// The links of a page to entry pages, in document order: (entry, text).
std::vector<std::pair<int, std::string>> EntryLinks(const std::string& page,
                                                    const std::string& extension) {
  std::vector<std::pair<int, std::string>> links;
  std::regex link("<a href=\"entry(\\d+)\\." + extension + "\">([^<]*)</a>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
       ++it) {
    links.emplace_back(std::stoi((*it)[1]), (*it)[2]);
  }
  return links;
}

// A link of the book's contents: the entry whose document it opens, its
// text, and whether it is a submenu's title (which opens the first entry
// beneath it).
struct ContentsLink {
  int entry;
  std::string text;
  bool submenu;
  bool operator==(const ContentsLink&) const = default;
};

// The contents as a reader meets them going down each menu and into each
// submenu as it comes.
std::vector<ContentsLink> MenuLinks(int group) {
  std::vector<ContentsLink> links;
  for (int i = 1; i <= CatalogueScanned; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    if (entry.Group != group) continue;
    std::string title = Escaped(platform::CodePageToUtf8(entry.Title.View()));
    if (ShowsAPage(entry.Kind)) links.push_back({i, title, false});
    if (entry.Kind == KindGroup && MenuParent[TargetNumber(entry)] == group) {
      std::vector<ContentsLink> beneath = MenuLinks(TargetNumber(entry));
      if (beneath.empty()) continue;
      links.push_back({beneath.front().entry, title, true});
      links.insert(links.end(), beneath.begin(), beneath.end());
    }
  }
  return links;
}

// The navigation lists every entry of the catalogue that shows something,
// in menu order, with its title exactly as the catalogue has it, and every
// submenu's title as a link to its first entry (no label without a
// target); the HTML index lists the same entries in the same order.
void ExpectContentsFollowTheMenus(const std::string& nav, const std::string& html_index) {
  std::vector<ContentsLink> expected = MenuLinks(1);
  std::set<int> listed, in_catalogue;
  for (const ContentsLink& link : expected) listed.insert(link.entry);
  for (int i = 1; i <= CatalogueScanned; ++i) {
    if (MenuCatalogue[i].Group != 0 && ShowsAPage(MenuCatalogue[i].Kind)) in_catalogue.insert(i);
  }
  EXPECT_EQ(listed, in_catalogue);
  auto toc = nav.substr(0, nav.find("epub:type=\"landmarks\""));
  EXPECT_EQ(toc.find("<span"), std::string::npos) << "a label without a target";
  std::vector<std::pair<int, std::string>> links = EntryLinks(toc, "xhtml");
  ASSERT_EQ(links.size(), expected.size()) << toc;
  std::vector<std::pair<int, std::string>> entries;
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].first, expected[i].entry) << "place " << i;
    EXPECT_EQ(links[i].second, expected[i].text) << "place " << i;
    if (!expected[i].submenu) entries.push_back(links[i]);
  }
  std::vector<std::pair<int, std::string>> html = EntryLinks(html_index, "html");
  EXPECT_EQ(html, entries) << "the HTML index and the book's contents differ";
}

// The NCX beside the navigation document: in the manifest and named by the
// spine, with the package's identifier, its points the navigation's links
// in the same order, and one play order for each document, rising with
// the spine.
void ExpectNcxFollowsTheNavigation(const std::string& epub) {
  std::string opf = Entry(epub, "EPUB/package.opf"), ncx = Entry(epub, "EPUB/toc.ncx");
  EXPECT_NE(opf.find("<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"),
            std::string::npos)
      << opf;
  EXPECT_NE(opf.find("<spine toc=\"ncx\">"), std::string::npos);
  std::smatch uid;
  ASSERT_TRUE(std::regex_search(opf, uid, std::regex("<dc:identifier id=\"uid\">([^<]+)<")));
  EXPECT_NE(ncx.find("<meta name=\"dtb:uid\" content=\"" + uid[1].str() + "\"/>"),
            std::string::npos);

  std::string nav = Entry(epub, "EPUB/nav.xhtml");
  std::vector<std::pair<std::string, std::string>> links, points;
  std::regex link("<a href=\"([^\"]+)\">([^<]*)</a>");
  std::string toc = nav.substr(0, nav.find("epub:type=\"landmarks\""));
  for (auto it = std::sregex_iterator(toc.begin(), toc.end(), link); it != std::sregex_iterator();
       ++it) {
    links.emplace_back((*it)[1], (*it)[2]);
  }
  std::regex point(
      "<navPoint id=\"[^\"]+\" playOrder=\"(\\d+)\">\n<navLabel><text>([^<]*)</text></navLabel>\n"
      "<content src=\"([^\"]+)\"/>");
  std::map<std::string, int> order_of;
  int last = 0;
  for (auto it = std::sregex_iterator(ncx.begin(), ncx.end(), point); it != std::sregex_iterator();
       ++it) {
    points.emplace_back((*it)[3], (*it)[2]);
    int order = std::stoi((*it)[1]);
    auto known = order_of.emplace((*it)[3], order).first;
    EXPECT_EQ(known->second, order) << (*it)[3] << " has two play orders";
    EXPECT_GE(order, last) << (*it)[3];
    last = order;
  }
  EXPECT_EQ(points, links);
}

TEST(ExportEpub, TheSampleIsValidFollowsTheMenusAndIsReproducible) {
  test::ScratchDir work;
  std::string book = work / "sample.epub", again = work / "again.epub";
  for (const std::string& out : {book, again}) {
    test::RunResult exported =
        test::RunProgram({"env", "-u", "SOURCE_DATE_EPOCH", test::ToolBinary(), "export", "--epub",
                          kSampleIssue, out});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
  }
  std::string bytes = Slurp(book);
  EXPECT_EQ(bytes, Slurp(again)) << "two exports differ";
  // mimetype first, stored, without an extra field, as reading systems
  // look for it.
  ASSERT_GT(bytes.size(), 58u);
  EXPECT_EQ(bytes.substr(8, 2), std::string("\0\0", 2)) << "not stored";
  EXPECT_EQ(bytes.substr(26, 4), std::string("\x08\0\0\0", 4));
  EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");
  ExpectEpubcheckAccepts(book);

  test::RunResult html = test::RunTool({"export", kSampleIssue, work / "html"});
  ASSERT_EQ(html.exit_code, 0) << html.err;
  tool::LoadCatalogue();
  ExpectContentsFollowTheMenus(Entry(book, "EPUB/nav.xhtml"), work.Read("html/index.html"));
  ExpectNcxFollowsTheNavigation(book);

  // The modification date: the newest file of the issue, or the one set.
  std::string opf = Entry(book, "EPUB/package.opf");
  EXPECT_NE(opf.find("<dc:language>hu</dc:language>"), std::string::npos);
  EXPECT_NE(opf.find("properties=\"cover-image\""), std::string::npos) << opf;
  EXPECT_NE(opf.find("<meta property=\"schema:accessibilityHazard\">none</meta>"),
            std::string::npos);
  // Who made it and what it is, as the issue says; the summary in the
  // book's own language.
  for (const char* credit :
       {"<dc:creator>Korvenil</dc:creator>\n<dc:creator>Ned Vascory</dc:creator>",
        "<dc:creator>Dromli</dc:creator>",
        "<dc:publisher>A Kvarn Ultra X. szerkesztősége</dc:publisher>",
        "<dc:description>Ez a lemez egy teljes lapszámot tartalmaz: "
        "novellákat, képeket, vitákat, ismertetőket és persze egy csomó "
        "marhaságot.</dc:description>",
        "<meta property=\"schema:accessibilitySummary\">A cikkek"}) {
    EXPECT_NE(opf.find(credit), std::string::npos) << credit << "\n" << opf;
  }
  EXPECT_EQ(opf.find("B.r.u.m.o."), std::string::npos) << "Brumo twice";
  EXPECT_EQ(opf.find("xml:lang=\"en\""), std::string::npos);
  test::RunResult dated =
      test::RunProgram({"env", "SOURCE_DATE_EPOCH=1000000000", test::ToolBinary(), "export",
                        "--epub", kSampleIssue, work / "dated.epub"});
  ASSERT_EQ(dated.exit_code, 0) << dated.err;
  std::string dated_opf = Entry(work / "dated.epub", "EPUB/package.opf");
  EXPECT_NE(dated_opf.find("<meta property=\"dcterms:modified\">2001-09-09T01:46:40Z</meta>"),
            std::string::npos);
  // The identifier comes from the content, not from the date.
  std::regex identifier(
      "urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::smatch first, second;
  ASSERT_TRUE(std::regex_search(opf, first, identifier)) << opf;
  ASSERT_TRUE(std::regex_search(dated_opf, second, identifier));
  EXPECT_EQ(first.str(), second.str());
}

TEST(ExportEpub, ABadSourceDateEpochOrBothWebAndEpubAreRefused) {
  test::ScratchDir work;
  // Not a number, or past the last second a book's date can state.
  for (const char* epoch : {"yesterday", "253402300800", "999999999999"}) {
    test::RunResult bad =
        test::RunProgram({"env", std::string("SOURCE_DATE_EPOCH=") + epoch, test::ToolBinary(),
                          "export", "--epub", kSampleIssue, work / "x.epub"});
    EXPECT_EQ(bad.exit_code, 2) << epoch;
    EXPECT_NE(bad.err.find(std::string("SOURCE_DATE_EPOCH is '") + epoch), std::string::npos)
        << bad.err;
    EXPECT_FALSE(work.Exists("x.epub"));
  }
  test::RunResult last =
      test::RunProgram({"env", "SOURCE_DATE_EPOCH=253402300799", test::ToolBinary(), "export",
                        "--epub", kSampleIssue, work / "last.epub"});
  ASSERT_EQ(last.exit_code, 0) << last.err;
  EXPECT_NE(Entry(work / "last.epub", "EPUB/package.opf")
                .find("<meta property=\"dcterms:modified\">9999-12-31T23:59:59Z</meta>"),
            std::string::npos);
  test::RunResult both = test::RunTool({"export", "--epub", "--web", kSampleIssue, work / "y"});
  EXPECT_EQ(both.exit_code, 2);
  EXPECT_NE(both.err.find("usage: zara10-tool export"), std::string::npos) << both.err;
}

// A stranger's folder: an article that is a link out of it and a picture
// that is a FIFO are left out with a message; the rest is the book.
TEST(ExportEpub, WhatLeadsOutOfTheFolderStaysOut) {
  test::ScratchDir work;
  fs::path issue = work / "issue";
  fs::copy(kSampleIssue, issue, fs::copy_options::recursive);
  std::ofstream(work / "secret.dat") << "QQQQQQQQ";
  fs::remove(issue / "DAT" / "HOBBIT.DAT");
  fs::create_symlink("../../secret.dat", issue / "DAT" / "HOBBIT.DAT");
  fs::remove(issue / "GFX" / "FEJ.PCX");
  ASSERT_EQ(mkfifo((issue / "GFX" / "FEJ.PCX").c_str(), 0600), 0);

  std::string book = work / "book.epub";
  test::RunResult exported = test::RunProgram(
      {"timeout", "60", test::ToolBinary(), "export", "--epub", issue.string(), book});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_NE(
      exported.err.find(
          "DAT\\HOBBIT.DAT (A hobbitokról - Tolvar): left out: a link out of the issue folder"),
      std::string::npos)
      << exported.err;
  EXPECT_NE(exported.err.find("GFX\\FEJ.PCX (Brumo : Fej): left out: a FIFO"), std::string::npos)
      << exported.err;
  for (const std::string& name : Names(book)) {
    EXPECT_EQ(Entry(book, name).find("QQQQQQQQ"), std::string::npos) << name;
  }
  EXPECT_NE(Entry(book, "EPUB/entry67.xhtml").find("(Hi\xC3\xA1nyzik: DAT\\HOBBIT.DAT)"),
            std::string::npos);
}

// A missing article or picture is named, as check names it, by both
// exports, and the book stays valid.
TEST(ExportEpub, EveryMissingFileIsNamedAsCheckNamesIt) {
  test::ScratchDir work;
  fs::path issue = work / "issue";
  fs::copy(kSampleIssue, issue, fs::copy_options::recursive);
  fs::remove(issue / "DAT" / "CYBNOV.DAT");
  fs::remove(issue / "GFX" / "LOG.PCX");
  test::RunResult check = test::RunTool({"check", issue.string()});
  std::string book = work / "book.epub";
  test::RunResult epub = test::RunTool({"export", "--epub", issue.string(), book});
  test::RunResult html = test::RunTool({"export", issue.string(), work / "html"});
  ASSERT_EQ(epub.exit_code, 0) << epub.err;
  ASSERT_EQ(html.exit_code, 0) << html.err;
  for (const char* named :
       {"DAT\\CYBNOV.DAT (Ned Vascory : Bosszúszomj)", "GFX\\LOG.PCX (title picture)"}) {
    EXPECT_NE(check.out.find(std::string(named) + ": missing"), std::string::npos) << check.out;
    for (const std::string& err : {epub.err, html.err}) {
      EXPECT_NE(err.find(std::string("warning: ") + named + ": left out: missing"),
                std::string::npos)
          << err;
    }
  }
  ExpectEpubcheckAccepts(book);
}

// A small issue of its own catalogue, with titles that need escaping and
// the Hungarian letters the code page keeps apart (Í Á ő ű), an article and
// a picture that are missing: exported in this process.
class OddIssue : public testing::Test {
 protected:
  void SetUp() override {
    tool::LoadCatalogue();  // filled once now, so the export keeps what is set here
    std::memset(static_cast<void*>(MenuCatalogue), 0, sizeof MenuCatalogue);
    Set(1, 1, KindArticle, "DAT\\ODD.DAT", "\"Id\x82z\x93jel\" & <c\xA1mke> \x8D\x8F\x93\x96");
    Set(2, 1, KindArticle, "DAT\\GONE.DAT", "Hi\xA0nyz\xA2 cikk");
    Set(3, 1, KindGroup, "2",
        "K\x82pek & m\x82g t\x94"
        "bb");
    Set(4, 2, KindPicture, "GFX\\ART.PCX", "K\x82p 'egy' <1>");
    Set(5, 2, KindPicture, "GFX\\NINCS.PCX", "Hi\xA0nyz\xA2 k\x82p");
    Set(6, 2, KindGroup, "1", "Vissza");
    Set(7, 1, KindEnd, "", "End.");
    std::string article;
    tool::PackReport report;
    ASSERT_TRUE(
        tool::PackArticle("<b>&amp;</b> \"idéz\" ő ű\n"
                          "╔════════╗\n║ rajz   ║\n╚════════╝\n",
                          {}, article, report));
    issue_.Write("DAT/ODD.DAT", article);
    issue_.Write("GFX/ART.PCX", Slurp(kSampleIssue + "/GFX/HOBBIT.PCX"));
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    FillCatalogue();
  }
  static void Set(int index, uint8_t group, uint8_t kind, const char* target, const char* title) {
    MenuEntry& entry = MenuCatalogue[index];
    entry.Group = group;
    entry.Kind = kind;
    entry.Target.Assign(target);
    entry.Title.Assign(title);
  }
  int Export(const std::vector<std::string>& args, std::string& err) {
    testing::internal::CaptureStderr();
    int code = tool::RunCommand(*tool::FindCommand("export"), args);
    err = testing::internal::GetCapturedStderr();
    return code;
  }

  test::ScratchDir issue_, out_;
};

TEST_F(OddIssue, TheBookIsValidAndEscapesEveryTitle) {
  std::string book = out_ / "odd.epub", err;
  ASSERT_EQ(Export({"--epub", issue_.path(), book}, err), 0) << err;
  EXPECT_NE(err.find("GFX\\NINCS.PCX (Hiányzó kép): left out: missing"), std::string::npos) << err;
  ExpectEpubcheckAccepts(book);
  ASSERT_EQ(Export({issue_.path(), out_ / "html"}, err), 0) << err;
  std::string nav = Entry(book, "EPUB/nav.xhtml");
  ExpectContentsFollowTheMenus(nav, out_.Read("html/index.html"));
  EXPECT_NE(nav.find("<a href=\"entry4.xhtml\">Képek &amp; még több</a>"), std::string::npos)
      << nav;
  EXPECT_EQ(nav.find("Vissza"), std::string::npos) << "a way back is no submenu";

  std::string odd = Entry(book, "EPUB/entry1.xhtml");
  EXPECT_NE(odd.find("<h1>&quot;Idézőjel&quot; &amp; &lt;címke&gt; ÍÁőű</h1>"), std::string::npos)
      << odd;
  EXPECT_NE(odd.find("&lt;b&gt;&amp;amp;&lt;/b&gt; &quot;idéz&quot; ő ű\n╔════════╗\n"),
            std::string::npos)
      << odd;
  EXPECT_NE(Entry(book, "EPUB/entry2.xhtml").find("(Hiányzik: DAT\\GONE.DAT)"), std::string::npos);
  std::string pictures = Entry(book, "EPUB/entry4.xhtml");
  EXPECT_NE(pictures.find("alt=\"Kép 'egy' &lt;1&gt;\""), std::string::npos) << pictures;
  EXPECT_NE(Entry(book, "EPUB/entry5.xhtml").find("(Hiányzik a kép: Hiányzó kép)"),
            std::string::npos);
  std::string opf = Entry(book, "EPUB/package.opf");
  EXPECT_EQ(opf.find("cover-image"), std::string::npos) << "no title picture, no cover image";
  EXPECT_NE(opf.find("2023-11-14T22:13:20Z"), std::string::npos) << opf;
  EXPECT_NE(out_.Read("html/entry1.html").find("<h1>&quot;Idézőjel&quot; &amp; &lt;címke&gt;"),
            std::string::npos);
}

}  // namespace
