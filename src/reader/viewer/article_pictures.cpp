/*
 * Finds the picture that goes with an article by scanning a small fixed table for its path; a path
 * without a row gives an empty name, which the viewer takes as no picture.
 */
#include "viewer/article.h"

namespace {

struct ArticlePicture {
  std::string_view Article;
  std::string_view Picture;
};

// Matched byte for byte against the path the viewer was given.
constexpr ArticlePicture kArticlePictures[] = {
    {"DAT\\GNOM1.DAT", "GFX\\GNOM.PCX"},
    {"DAT\\HOBBIT.DAT", "GFX\\HOBBIT.PCX"},
    {"DAT\\CYBBANK.DAT", "GFX\\BANK.PCX"},
    {"DAT\\FLARAK.DAT", "GFX\\FLARAK.PCX"},
};

}  // namespace

CountedString<20> PictureForArticle(const CountedString<255>& path) {
  CountedString<20> picture;
  for (const ArticlePicture& row : kArticlePictures) {
    if (path.View() == row.Article) {
      picture.Assign(row.Picture);
      break;
    }
  }
  return picture;
}
