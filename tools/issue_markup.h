// What both exports of an issue, the HTML pages and the EPUB book, make of
// it, in one place: the menus as a tree in the reader's order, what each
// entry shows, an article's lines as the reader reads them, a picture as
// PNG, and the markup of an entry's text (the same for HTML and XHTML).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// The issue's name, as its title bar shows it, and shorter, for a phone's
// home screen.
inline constexpr const char* kIssueTitle = "Kvarn Ultra X.";
inline constexpr const char* kIssueShortTitle = "Kvarn Ultra";
// What the reader is, in a sentence: for search engines and app lists.
inline constexpr const char* kReaderDescription =
    "A Kvarn Ultra X. lemezes szerepj\xC3\xA1t\xC3\xA9kos magazin olvas\xC3\xB3programja: "
    "men\xC3\xBCk, cikkek, k\xC3\xA9pek \xC3\xA9s k\xC3\xB6nyvjelz\xC5\x91k a "
    "b\xC3\xB6ng\xC3\xA9sz\xC5\x91"
    "ben.";

// Text for markup: & < > and " as references, so it is safe as an
// element's text and inside a quoted attribute, in HTML and in XML alike.
std::string EscapeMarkup(std::string_view text);
void AppendEscaped(std::string& out, std::string_view text);

// A catalogue entry's title as UTF-8.
std::string EntryTitle(int index);
// A menu's title: that of the entry that opens it; the issue's for the top.
std::string GroupTitle(int group);

// One entry of a menu and, when it opens a submenu, that submenu's entries.
struct MenuNode {
  int index = 0;  // in MenuCatalogue
  std::vector<MenuNode> submenu;
};

// The top menu's entries in catalogue order; beneath an entry that opens a
// submenu (a group whose parent is the entry's own group: not "Vissza"),
// that submenu's entries, and so on. Every group is walked once.
std::vector<MenuNode> MenuTree();

// What an entry shows on a page: an article (with its picture, if it names
// one) or pictures (a picture entry's one, a series' four). Groups,
// settings and "End." show nothing.
struct EntryFiles {
  std::string article;                // the article file's DOS path, or ""
  std::vector<std::string> pictures;  // DOS paths
  bool Shows() const { return !article.empty() || !pictures.empty(); }
};
EntryFiles FilesOf(int index);

// Whether an entry leads to something a page shows, itself or through its
// submenu: what the tables of contents list, and which menus get a page.
bool LeadsToPage(const MenuNode& node);

// The entries that show something, in the order the menus give them
// (depth first through the tree): the reading order of both exports.
std::vector<int> ReadingOrder(const std::vector<MenuNode>& tree);

// The text of a picture: its entry's title, with its place in a series.
std::string PictureAlt(int index, size_t picture, size_t pictures);

// A line on standard error about a file of the issue that stays out of the
// export, and why (a link out of the folder, a FIFO, a read error ...).
void WarnLeftOut(const std::string& dos_path, const std::string& why);

// A line on standard error, as `check` names them (path and who names it),
// for each file of the issue that the reader could not open: missing, a
// link out of the folder, a FIFO ... Each export says this once, first;
// the loaders below then pass over such a file without a word.
void WarnUnopenable(const std::string& dir);

// An article file of the issue, opened as the reader opens it, as the
// lines it shows, in code-page bytes: its first 32,767 lines, each as far
// as the reader's 255-byte line goes, whatever the file's size. False when
// it cannot be opened or read (with a warning for a read error).
bool LoadArticleLines(const std::string& dir, const std::string& dos_path,
                      std::vector<std::string>& lines);

// A picture of the issue decoded as the reader decodes it, as a 320x200
// palette PNG. False when it cannot be opened, or (with a warning) has no
// picture in it.
bool LoadPicturePng(const std::string& dir, const std::string& dos_path, std::string& png);

// Names for the PNGs of the pictures, "GFX\HOBBIT.PCX" -> "gfx/HOBBIT.png":
// letters, digits, '-' and '_' of the DOS name kept, anything else '_', and
// a name two DOS paths would share made distinct ("gfx/A_B-2.png").
class PictureNames {
 public:
  const std::string& For(const std::string& dos_path);

 private:
  std::map<std::string, std::string> names_;
  std::map<std::string, int> taken_;
};

// A picture in the markup: where its PNG is, and its text.
struct PictureMarkup {
  std::string dos_path;
  std::string src;  // "" when the picture is missing
  std::string alt;
};

// The addresses by which the text pages and the reader page of an export
// with --web (OUT/read/index.html) find each other: from the text pages in
// OUT, "read/index.html#entry=N" opens the reader for catalogue entry N;
// from the reader page, "../entryN.html" is entry N's text page and
// "../index.html#tartalom" the table of contents.
std::string ReaderLink(int index);

// The text of a title picture, numbered from 0 in the order the issue's
// title pictures are drawn from: the cover (the first), then the others.
std::string TitlePictureAlt(size_t number);

// Who the issue's menus name as the makers of what they lead to, in the
// order they first name them: "Korvenil : Aréna" names Korvenil, "Keeper
// 3. - Velund" Velund, "Szögedi bótismertető by Dromli" Dromli.
std::vector<std::string> IssueAuthors();
// Whose issue it is: its editors.
std::string IssuePublisher();
// The first sentence of the first paragraph of an article (code-page
// lines), as UTF-8; "" when it has no paragraph.
std::string FirstSentence(const std::vector<std::string>& lines);

// An article's lines as markup (the same for HTML and XHTML), by the
// article model: headings as <h2>, paragraphs as <p>, line groups as <p>
// with <br/>, list items in <ul> or <ol>, rules as <hr/>, and pre-formatted
// blocks as <pre>, focusable so that a line wider than the screen can be
// scrolled to from the keyboard as well.
void AppendArticle(std::string& out, const std::vector<std::string>& lines);

// An entry's page body, the same in both exports, appended to out (a page
// being built, so that a long article is held once more at most): its
// title as the level-1 heading, the article's blocks (nullptr when the
// article is missing), then its pictures, or a note for each one that is
// missing.
void AppendEntryBody(std::string& out, int index, const std::vector<std::string>* lines,
                     const std::vector<PictureMarkup>& pictures);

// A picture's markup: a paragraph holding the image, or the note that it
// is missing.
void AppendPicture(std::string& out, const PictureMarkup& picture);

}  // namespace tool
