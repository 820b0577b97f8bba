// The open article as the page is handed it: the model's blocks as JSON.
#include "web/web_article.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines are joined with no separator, so their bounds survive only in the end offsets. The
// document merely points into title, text and ends, which must outlive the ArticleJson call.
std::string JsonOf(const std::string& title, const std::vector<std::string>& lines) {
  std::string text;
  std::vector<uint32_t> ends;
  for (const std::string& line : lines) {
    text += line;
    // The end is taken after appending: "ab", "", "c" would give 2, 2, 3, an empty line repeating
    // the offset before it.
    ends.push_back(static_cast<uint32_t>(text.size()));
  }
  platform::ShownDocument document;
  document.serial = 1;
  document.title = reinterpret_cast<const uint8_t*>(title.data());
  document.title_size = static_cast<uint32_t>(title.size());
  // Taken only once the loop is done, since appending can reallocate the buffer and leave an
  // earlier pointer dangling.
  document.text = reinterpret_cast<const uint8_t*>(text.data());
  document.line_ends = ends.data();
  document.lines = static_cast<int32_t>(lines.size());
  return platform::web::ArticleJson(document);
}

TEST(WebArticle, TheBlocksWithTheirLinesInTheCodePage) {
  std::string json = JsonOf("A \"h\x82t\"", {
                                                "----------",
                                                "  A MEN\x9AK",
                                                "----------",
                                                "",
                                                "1. egy",
                                                "2. kett\x93",
                                                "",
                                                "\xDA\xC4\xBF \x0A",
                                                "\xC0\xC4\xD9",
                                            });
  EXPECT_EQ(json,
            "{\"title\":\"A \\\"hét\\\"\",\"lines\":9,\"blocks\":["
            "{\"kind\":\"rule\",\"first\":1,\"text\":\"----------\",\"starts\":[0]},"
            "{\"kind\":\"heading\",\"first\":2,\"text\":\"A MENÜK\",\"starts\":[0]},"
            "{\"kind\":\"rule\",\"first\":3,\"text\":\"----------\",\"starts\":[0]},"
            "{\"kind\":\"item\",\"first\":5,\"text\":\"egy\",\"starts\":[0],"
            "\"marker\":\"1.\",\"ordered\":true},"
            "{\"kind\":\"item\",\"first\":6,\"text\":\"kettő\",\"starts\":[0],"
            "\"marker\":\"2.\",\"ordered\":true},"
            // A line feed in the article is its glyph; the block's own line end is "\n".
            "{\"kind\":\"pre\",\"first\":8,\"text\":\"┌─┐ ◙\\u000a└─┘\",\"starts\":[0,6]}]}");
}

}  // namespace
