// An article's blocks as the markup both exports write: one small article
// with a block of every kind, and what the markup makes of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "issue_markup.h"
#include "platform/codepage.h"

namespace {

// Each line is converted on its own from the UTF-8 of this source to the code page bytes that
// AppendArticle is given. A letter the code page lacks fails the test with that line in the
// message, but the remaining lines are still run.
std::string Markup(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8_lines) {
    std::string bytes;
    EXPECT_TRUE(platform::Utf8ToCodePage(line, bytes)) << line;
    lines.push_back(bytes);
  }
  std::string out;
  tool::AppendArticle(out, lines);
  return out;
}

// The whole output is compared, so a change to one block's markup or to the order shows here.
// Blank lines part the blocks, except that the rule is followed directly by its list. The long
// line is joined to the next with a space, while the short verse lines keep their break and the
// two-space indent becomes two no-break spaces. Numbering goes on from the source: "3." gives
// value 3, and "c)" gives value 3 of type a.
TEST(ArticleMarkup, EveryKindOfBlock) {
  EXPECT_EQ(Markup({"                           A <KÉT> CÍM & TÖBB",
                    "",
                    "Egy bekezdés, amely \"idézőjelet\" hordoz, és olyan hosszú, hogy a szerző",
                    "megtörte.",
                    "",
                    "Szól a kakas már,",
                    "  majd megvirrad már,",
                    "",
                    "--------------------",
                    "  - első pont",
                    "  - második pont",
                    "",
                    "3. harmadik",
                    "4. negyedik",
                    "",
                    "c) betű",
                    "d) még egy",
                    "",
                    "  Erő          12",
                    "  Ügyesség     14",
                    "",
                    "◙ a 10-es kód is betű,",
                    "◙ nem sorvég."}),
            "<h2 class=\"centred\">A &lt;KÉT&gt; CÍM &amp; TÖBB</h2>\n"
            "<p>Egy bekezdés, amely &quot;idézőjelet&quot; hordoz, és olyan hosszú, hogy a "
            "szerző megtörte.</p>\n"
            "<p class=\"lines\">Szól a kakas már,<br/>\n\xC2\xA0\xC2\xA0majd megvirrad már,</p>\n"
            "<hr/>\n"
            "<ul>\n<li>első pont</li>\n<li>második pont</li>\n</ul>\n"
            "<ol>\n<li value=\"3\">harmadik</li>\n<li value=\"4\">negyedik</li>\n</ol>\n"
            "<ol type=\"a\">\n<li value=\"3\">betű</li>\n<li value=\"4\">még egy</li>\n</ol>\n"
            "<pre tabindex=\"0\">Erő          12\nÜgyesség     14</pre>\n"
            "<p class=\"lines\">◙ a 10-es kód is betű,<br/>\n◙ nem sorvég.</p>\n");
}

}  // namespace
