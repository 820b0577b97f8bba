// An article file from anywhere, read and turned into markup as both
// exports (the HTML pages and the EPUB book) do it: the markup is made of
// the tags the article's blocks call for and of text escaped so that no
// byte of the file can open a tag, end an attribute or become a character
// XML refuses; that text holds the characters of every block but the
// rules, in order; the article is at most 32,767 lines of at most 255
// characters, as the reader reads them.
#include <string>
#include <string_view>
#include <vector>

#include "frontends/article_model.h"
#include "fuzz_check.h"
#include "issue_files.h"
#include "issue_markup.h"
#include "platform/codepage.h"
#include "scratch_issue.h"

namespace {

constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;"};
constexpr char kPlain[] = {'&', '<', '>', '"'};

constexpr std::string_view kTags[] = {"<h2>",
                                      "<h2 class=\"centred\">",
                                      "</h2>",
                                      "<p>",
                                      "<p class=\"lines\">",
                                      "<p class=\"lines centred\">",
                                      "</p>",
                                      "<br/>",
                                      "<ul>",
                                      "</ul>",
                                      "<ol>",
                                      "<ol type=\"a\">",
                                      "<ol type=\"A\">",
                                      "</ol>",
                                      "<li>",
                                      "</li>",
                                      "<hr/>",
                                      "<pre tabindex=\"0\">",
                                      "</pre>"};

// A tag the article's markup may hold, at the start of text.
size_t TagSize(std::string_view text) {
  for (std::string_view tag : kTags) {
    if (text.substr(0, tag.size()) == tag) return tag.size();
  }
  constexpr std::string_view kItem = "<li value=\"";
  if (text.substr(0, kItem.size()) != kItem) return 0;
  size_t end = kItem.size();
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == kItem.size() || text.substr(end, 2) != "\">") return 0;
  return end + 2;
}

// The characters of UTF-8 text but blanks, no-break spaces and line ends.
std::u32string Shown(std::string_view utf8) {
  std::u32string shown;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t ch = platform::NextUtf8(utf8, pos);
    if (ch != ' ' && ch != '\n' && ch != 0xA0) shown += ch;
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string prefix = [] {
    tool::LoadCatalogue();
    return "<h1>" + tool::EscapeMarkup(tool::EntryTitle(1)) + "</h1>\n";
  }();
  fuzz::WriteIssueFile("DAT/BEVEZET.DAT", data, size);
  std::vector<std::string> lines;
  FUZZ_CHECK(tool::LoadArticleLines(fuzz::ScratchIssue(), "DAT\\BEVEZET.DAT", lines));
  FUZZ_CHECK(lines.size() <= 32767);
  for (const std::string& line : lines) FUZZ_CHECK(line.size() <= 255);

  std::string body;
  tool::AppendEntryBody(body, 1, &lines, {});
  FUZZ_CHECK(body.compare(0, prefix.size(), prefix) == 0);

  std::string_view inner(body.data() + prefix.size(), body.size() - prefix.size());
  std::string plain;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '<') {
      size_t tag = TagSize(inner.substr(i));
      FUZZ_CHECK(tag > 0);
      i += tag - 1;
      continue;
    }
    FUZZ_CHECK(inner[i] != '>' && inner[i] != '"');
    if (inner[i] != '&') {
      plain += inner[i];
      continue;
    }
    bool known = false;
    for (size_t r = 0; r < std::size(kReferences) && !known; ++r) {
      if (inner.substr(i, kReferences[r].size()) == kReferences[r]) {
        plain += kPlain[r];
        i += kReferences[r].size() - 1;
        known = true;
      }
    }
    FUZZ_CHECK(known);
  }
  for (size_t pos = 0; pos < plain.size();) {
    char32_t ch = platform::NextUtf8(plain, pos);
    // What XML 1.0 takes as a character, and a glyph of the code page.
    FUZZ_CHECK(ch == '\n' ||
               (ch >= 0x20 && ch != 0xFFFD && (ch < 0xD800 || (ch >= 0xE000 && ch < 0xFFFE))));
  }

  std::vector<std::string_view> views(lines.begin(), lines.end());
  std::u32string expected;
  for (const platform::ArticleBlock& block : platform::BuildArticleModel(views).blocks) {
    if (block.kind == platform::ArticleBlockKind::kRule) continue;
    for (std::string_view line : platform::BlockLines(block)) {
      expected += Shown(platform::CodePageToUtf8(line));
    }
  }
  FUZZ_CHECK(Shown(plain) == expected);
  return 0;
}
