/*
 * Checks how a stored article line becomes shown text again, and which picture goes with an
 * article path. The line tests encode a known text with Stored(), decode it with DescrambleLine
 * and compare the two; the fixture fills the global working table before each of them. The picture
 * test needs no table and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "viewer/article.h"
#include "viewer/scramble.h"

namespace {

// Stores a shown line the way an article file holds it.
CountedString<255> Stored(const std::string& shown) {
  CountedString<255> stored;
  for (size_t i = shown.size(); i-- > 0;) stored.Append(*ScrambleCode(uint8_t(shown[i])));
  return stored;
}

std::string Text(const CountedString<80>& text) {
  return std::string(text.View());
}

class Descramble : public ::testing::Test {
 protected:
  void SetUp() override { FillScrambleTable(); }
};

TEST_F(Descramble, ReversesAndSubstitutes) {
  CountedString<80> text;
  DescrambleLine(Stored("Az \x82l\x8f sz\x93r!"), text);
  EXPECT_EQ(Text(text), "Az \x82l\x8f sz\x93r!");
  // The target still holds the previous text here, so an empty stored line has to clear it.
  DescrambleLine(CountedString<255>{}, text);
  EXPECT_EQ(Text(text), "");
}

TEST_F(Descramble, LongLineKeepsItsFirstEightyShownCharacters) {
  // 100 stored bytes: the shown line comes from stored bytes 100 down to 21.
  std::string shown;
  for (int i = 0; i < 100; ++i) shown.push_back(char('A' + i % 26));
  CountedString<80> text;
  DescrambleLine(Stored(shown), text);
  EXPECT_EQ(text.Length, 80);
  EXPECT_EQ(Text(text), shown.substr(0, 80));
}

TEST_F(Descramble, StoredZeroAndLoneLineFeedAreOrdinaryBytes) {
  CountedString<255> stored;
  stored.Append(0);
  stored.Append(10);
  CountedString<80> text;
  DescrambleLine(stored, text);
  ASSERT_EQ(text.Length, 2);
  // The order is reversed, so the byte stored last, 10, is shown first.
  EXPECT_EQ(text.Chars[0], ScrambleBlock()[10]);
  EXPECT_EQ(text.Chars[1], 255);  // the length byte of the table
}

// The path is compared exactly: lower case, one extra character or a forward slash gives an empty
// picture name, as does an article without a picture.
TEST(ArticlePictures, KeyMatchesByteForByte) {
  struct Case {
    const char* path;
    const char* picture;
  } cases[] = {
      {"DAT\\GNOM1.DAT", "GFX\\GNOM.PCX"},
      {"DAT\\HOBBIT.DAT", "GFX\\HOBBIT.PCX"},
      {"DAT\\CYBBANK.DAT", "GFX\\BANK.PCX"},
      {"DAT\\FLARAK.DAT", "GFX\\FLARAK.PCX"},
      {"dat\\hobbit.dat", ""},
      {"DAT\\HOBBIT.DATX", ""},
      {"DAT/HOBBIT.DAT", ""},
      {"DAT\\BEVEZET.DAT", ""},
  };
  for (const Case& c : cases) {
    CountedString<255> path;
    path.Assign(c.path);
    EXPECT_EQ(PictureForArticle(path).View(), c.picture) << c.path;
  }
}

}  // namespace
