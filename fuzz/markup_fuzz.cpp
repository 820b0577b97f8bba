// An article file from anywhere, read and turned into markup as both
// exports (the HTML pages and the EPUB book) do it: the markup holds the
// text exactly, escaped so that no byte of the file can open a tag, end an
// attribute or become a character XML refuses; the text is at most 32,767
// lines of at most 255 characters, as the reader reads them.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "issue_files.h"
#include "issue_markup.h"
#include "platform/codepage.h"
#include "scratch_issue.h"

namespace {

constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;"};
constexpr char kPlain[] = {'&', '<', '>', '"'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string prefix = [] {
    tool::LoadCatalogue();
    return "<h1>" + tool::EscapeMarkup(tool::EntryTitle(1)) +
           "</h1>\n<pre class=\"article\" tabindex=\"0\">";
  }();
  const std::string suffix = "</pre>\n";
  fuzz::WriteIssueFile("DAT/BEVEZET.DAT", data, size);
  std::string text;
  FUZZ_CHECK(tool::LoadArticleText(fuzz::ScratchIssue(), "DAT\\BEVEZET.DAT", text));
  std::string body;
  tool::AppendEntryBody(body, 1, &text, {});
  FUZZ_CHECK(body.size() >= prefix.size() + suffix.size());
  FUZZ_CHECK(body.compare(0, prefix.size(), prefix) == 0);
  FUZZ_CHECK(body.compare(body.size() - suffix.size(), suffix.size(), suffix) == 0);

  std::string_view inner(body.data() + prefix.size(), body.size() - prefix.size() - suffix.size());
  std::string plain;
  for (size_t i = 0; i < inner.size(); ++i) {
    FUZZ_CHECK(inner[i] != '<' && inner[i] != '>' && inner[i] != '"');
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
  FUZZ_CHECK(plain == text);

  FUZZ_CHECK(text.empty() || text.back() == '\n');
  size_t lines = 0, width = 0;
  for (size_t pos = 0; pos < text.size();) {
    char32_t ch = platform::NextUtf8(text, pos);
    if (ch == '\n') {
      ++lines;
      width = 0;
      continue;
    }
    // What XML 1.0 takes as a character, and a glyph of the code page.
    FUZZ_CHECK(ch >= 0x20 && ch != 0xFFFD && (ch < 0xD800 || (ch >= 0xE000 && ch < 0xFFFE)));
    FUZZ_CHECK(++width <= 255);
  }
  FUZZ_CHECK(lines <= 32767);
  return 0;
}
