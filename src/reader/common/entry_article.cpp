/*
 * Maps a catalogue entry to its article file and print permission; both fields are overwritten
 * even when the answer is false.
 */
#include "common/entry_article.h"

bool ArticleOfEntry(const MenuEntry& entry, EntryArticle& article) {
  article.Path.Assign(entry.Target.View());
  article.PrintAllowed = 1;
  switch (entry.Kind) {
    case KindArticle:
      return true;
    case KindArticleSuffixed:
      article.Path.Append('1');
      return true;
    case KindArticleNoPrint:
      article.PrintAllowed = 0;
      return true;
    default:
      return false;
  }
}
