// Which entries open an article, which file and whether it prints: the
// rule that the main loop, the bookmark jump and the exports share.
#include "common/entry_article.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EntryArticle, ArticleKindsNameTheirFileAndPrintingOthersNone) {
  struct Case {
    uint8_t kind;
    bool opens;
    const char* path;
    uint8_t print_allowed;
  } cases[] = {
      {KindArticle, true, "DAT\\A.DAT", 1},
      {KindArticleSuffixed, true, "DAT\\A.DAT1", 1},
      {KindArticleNoPrint, true, "DAT\\A.DAT", 0},
      {KindPicture, false, "", 0},
      {KindGroup, false, "", 0},
      {KindEmpty, false, "", 0},
  };
  for (const Case& c : cases) {
    MenuEntry entry;
    entry.Kind = c.kind;
    entry.Target.Assign("DAT\\A.DAT");
    EntryArticle article;
    ASSERT_EQ(ArticleOfEntry(entry, article), c.opens) << int(c.kind);
    if (!c.opens) continue;
    EXPECT_EQ(std::string(article.Path.View()), c.path) << int(c.kind);
    EXPECT_EQ(article.PrintAllowed, c.print_allowed) << int(c.kind);
  }
}

// A full 20-character target still gets its suffix: the path holds 255.
TEST(EntryArticle, TheSuffixFollowsAFullTarget) {
  MenuEntry entry;
  entry.Kind = KindArticleSuffixed;
  entry.Target.Assign("DAT\\ABCDEFGHIJKL.DAT");
  EntryArticle article;
  ASSERT_TRUE(ArticleOfEntry(entry, article));
  EXPECT_EQ(std::string(article.Path.View()), "DAT\\ABCDEFGHIJKL.DAT1");
}

}  // namespace
