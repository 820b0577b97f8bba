/*
 * Checks the sorting of the 256 character codes into classes and the default attributes that
 * ApplyDefaultScheme gives them. The expected classes are a table of ranges, and the monochrome
 * test reuses ClassOfCode to work out its expected attributes, so it relies on the class test
 * above it. The scheme tests go through Apply, which dirties the shared settings before it asks
 * for the defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "common/char_class.h"
#include "common/state.h"
#include "shell/settings.h"

namespace {

TEST(CharClassTest, EveryCodeFromOneHasExactlyTheListedClass) {
  struct Case {
    int first, last;
    CharClass cls;
  };
  // The ranges follow one another without gap or overlap from 1 to 255; the count of 255 below
  // catches a range that is lost or cut short. Code 0 is left out because it has a class of its
  // own, None.
  const Case cases[] = {
      {1, 32, CharClass::Others},         {33, 47, CharClass::Punctuation},
      {48, 57, CharClass::Digits},        {58, 64, CharClass::Punctuation},
      {65, 90, CharClass::Capitals},      {91, 96, CharClass::Punctuation},
      {97, 122, CharClass::Lowercase},    {123, 127, CharClass::Punctuation},
      {128, 128, CharClass::Capitals},    {129, 140, CharClass::Lowercase},
      {141, 144, CharClass::Capitals},    {145, 145, CharClass::Lowercase},
      {146, 146, CharClass::Capitals},    {147, 148, CharClass::Lowercase},
      {149, 149, CharClass::Capitals},    {150, 150, CharClass::Lowercase},
      {151, 154, CharClass::Capitals},    {155, 159, CharClass::Punctuation},
      {160, 164, CharClass::Lowercase},   {165, 165, CharClass::Capitals},
      {166, 166, CharClass::Punctuation}, {167, 167, CharClass::Capitals},
      {168, 175, CharClass::Punctuation}, {176, 178, CharClass::Others},
      {179, 218, CharClass::Frames},      {219, 223, CharClass::Others},
      {224, 240, CharClass::Greek},       {241, 255, CharClass::Others},
  };
  int covered = 0;
  for (const Case& c : cases) {
    for (int code = c.first; code <= c.last; ++code, ++covered) {
      EXPECT_EQ(ClassOfCode(static_cast<uint8_t>(code)), c.cls) << code;
    }
  }
  EXPECT_EQ(covered, 255);
  EXPECT_EQ(ClassOfCode(0), CharClass::None);
  // The shades and blocks: 176-178 and 219-223, and no code beside them.
  const std::set<int> shades = {176, 177, 178, 219, 220, 221, 222, 223};
  // The shade blocks are only part of class Others, which also holds 1 to 32 and 241 to 255, so
  // the class alone cannot stand in for this test.
  for (int code = 0; code <= 255; ++code) {
    EXPECT_EQ(IsShadeBlock(static_cast<uint8_t>(code)), shades.count(code) == 1) << code;
  }
}

class DefaultSchemeTest : public ::testing::Test {
 protected:
  void Apply(uint8_t scheme) {
    // Every byte starts as 0x5A, a value no default uses, so an entry that the defaults skip is
    // seen. MenuAlign and BackdropKind start at 2 because the expected value is 1. DisplayScheme
    // must be set before the call, which picks the defaults by it.
    std::memset(AttrTable, 0x5A, sizeof AttrTable);
    DisplayScheme = scheme;
    VgaPictures = 1;
    MenuAlign = 2;
    BackdropKind = 2;
    ApplyDefaultScheme();
  }
  // The scheme is a global that outlives the test, so it goes back to colour for whatever runs
  // next.
  void TearDown() override { DisplayScheme = 0; }
};

TEST_F(DefaultSchemeTest, ColourScheme) {
  Apply(0);
  struct Case {
    int entry, attr;
  };
  // Entries up to 255 are character codes, and 256 to 261 serve the interface. Codes 176 and 219
  // get 6 while 1, 32 and 250 of the same class get 13, so shade blocks are coloured apart.
  const Case cases[] = {
      {0, 0},   {65, 10},  {97, 2},   {'5', 6},  {'!', 3},  {32, 13},  {1, 13},
      {176, 6}, {219, 6},  {196, 14}, {225, 12}, {250, 13}, {141, 10}, {147, 2},
      {256, 3}, {257, 11}, {258, 10}, {259, 11}, {260, 11}, {261, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(AttrTable[c.entry], c.attr) << c.entry;
  EXPECT_EQ(HighlightMask, 5);
  EXPECT_EQ(MenuAlign, 1);
  EXPECT_EQ(BackdropKind, 1);
  EXPECT_EQ(DisplayScheme, 0);
  // Apply set this to 1 beforehand: the defaults leave the picture setting as it was.
  EXPECT_EQ(VgaPictures, 1);
}

TEST_F(DefaultSchemeTest, MonochromeSchemeOnlyTellsCapitalsAndFramesApart) {
  Apply(1);
  for (int code = 1; code <= 255; ++code) {
    CharClass cls = ClassOfCode(static_cast<uint8_t>(code));
    int expected = cls == CharClass::Capitals || cls == CharClass::Frames ? 15 : 7;
    EXPECT_EQ(AttrTable[code], expected) << code;
  }
  EXPECT_EQ(AttrTable[0], 0);
  const int interface[] = {15, 7, 15, 7, 15, 7};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(AttrTable[256 + i], interface[i]) << 256 + i;
  EXPECT_EQ(HighlightMask, 7);
  EXPECT_EQ(MenuAlign, 1);
  EXPECT_EQ(BackdropKind, 1);
}

// Any scheme byte other than 0 picks the monochrome defaults.
TEST_F(DefaultSchemeTest, UnknownSchemeValueGivesMonochromeDefaults) {
  Apply(2);
  // Code 65 is a capital, which gets 15 here but 10 in colour, so this one entry tells the two
  // sets of defaults apart.
  EXPECT_EQ(AttrTable[uint8_t{'A'}], 15);
  EXPECT_EQ(HighlightMask, 7);
}

}  // namespace
