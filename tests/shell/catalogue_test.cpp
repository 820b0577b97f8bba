/*
 * Checks the menu catalogue that FillCatalogue builds: its titles, kinds, targets and groups, and
 * the tables of parent groups and remembered choices. Records are numbered from 1 and name their
 * group by number, so a menu is found by scanning the records for that number, as GroupRecords
 * does here. A target is kept as text, and TargetNumber turns it into a number where one is
 * needed. The fixture fills the global catalogue anew before each of its tests.
 */
#include "shell/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TitleOf(int index) {
  return std::string(MenuCatalogue[index].Title.View());
}

// Scans upwards, so the result is in index order, and a group without records gives an empty list.
std::vector<int> GroupRecords(int group) {
  std::vector<int> records;
  for (int i = 1; i <= CatalogueScanned; ++i) {
    if (MenuCatalogue[i].Group == group) records.push_back(i);
  }
  return records;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dirt from an earlier fill must not survive the clear.
    MenuCatalogue[150].Kind = 9;
    // Record 12 belongs to no group after the fill. If the clear missed it, it would keep group 3
    // with kind 0, which the check of unused records reports.
    MenuCatalogue[12].Group = 3;
    FillCatalogue();
  }
};

TEST_F(CatalogueTest, HoldsSeventyFourRecordsAndTheRestIsZero) {
  int filled = 0;
  for (int i = 1; i <= CatalogueSize; ++i) {
    const MenuEntry& entry = MenuCatalogue[i];
    // A kind other than 0 marks a record in use. It must then lie within the scanned part, or a
    // scan by group would not find it, and it must have a group.
    if (entry.Kind != 0) {
      ++filled;
      EXPECT_LE(i, CatalogueScanned);
      EXPECT_NE(entry.Group, 0) << i;
    } else {
      EXPECT_EQ(entry.Title.Length, 0) << i;
      EXPECT_EQ(entry.Target.Length, 0) << i;
      EXPECT_EQ(entry.Group, 0) << i;
    }
  }
  EXPECT_EQ(filled, 74);
}

// The bytes of titles with Hungarian letters, written out independently of
// the table in the code.
TEST_F(CatalogueTest, TitlesAreCodePageBytes) {
  struct Case {
    int index;
    std::string bytes;
  };
  // Each accented letter is one byte. The title of record 5 is joined from two literals because a
  // hex escape takes in all hex digits that follow: the d of "dik!" would become part of \xA2.
  const Case cases[] = {
      {1, "Begin"},
      {3, std::string("Unalom\x96z\x93: \"r\x94vidke\" elbesz\x82l\x82sek")},
      {5, std::string("A M.\x8F.K.O.S.-vitarovat folytat\xA2") + "dik!"},
      {6, std::string("\x8Dgy l\xA0tszunk mi")},
      {8, std::string("Sz\xA0jb\x93rp\x91nk rovat (Brumo Inside)")},
      {47, std::string("MI\x90P (Minek\x81nk \x8Dgy \x90g a Pof\xA0nk) - Plum\xA2")},
      {72, std::string("K\x94nyvismertet\x93 Velundt\x81l")},
      {87, std::string("Sz\xA1nbe\xA0ll\xA1t\xA0s")},
      {100, "End."},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleOf(c.index), c.bytes) << c.index;
  // Lengths count bytes of the code page, so the four accented letters in this title add four, not
  // eight.
  EXPECT_EQ(MenuCatalogue[3].Title.Length, 33);
  EXPECT_EQ(MenuCatalogue[61].Title.Length, 47);  // the longest title
}

TEST_F(CatalogueTest, KindsTargetsAndGroups) {
  struct Case {
    int index, group, kind;
    const char* target;
  };
  // In these samples kinds 1, 12 and 13 carry a file path, kinds 8, 9 and 10 a number written as
  // text, and kinds 2, 3, 4, 5 and 11 an empty target.
  const Case cases[] = {
      {1, 1, 1, "DAT\\BEVEZET.DAT"},
      {7, 1, 8, "6"},
      {11, 1, 8, "10"},
      {14, 2, 12, "DAT\\ARENA.DAT"},
      {28, 3, 13, "GFX\\JOSKA0.PCX"},
      {44, 5, 1, "DAT\\AD&D.DAT"},
      {51, 6, 1, "DAT\\NEWSAG2.DAT"},
      {86, 10, 8, "17"},
      {87, 10, 3, ""},
      {89, 10, 5, ""},
      {90, 10, 4, ""},
      {91, 10, 11, ""},
      {94, 17, 9, "2"},
      {96, 18, 10, "2"},
      {100, 1, 2, ""},
  };
  for (const Case& c : cases) {
    const MenuEntry& entry = MenuCatalogue[c.index];
    EXPECT_EQ(entry.Group, c.group) << c.index;
    EXPECT_EQ(entry.Kind, c.kind) << c.index;
    EXPECT_EQ(entry.Target.View(), c.target) << c.index;
  }
}

TEST_F(CatalogueTest, GroupsHoldTheirRecordsInIndexOrder) {
  // Record 100, "End.", stands far from the other ten but belongs to group 1 and comes last there
  // through its index. The lists of all the groups add up to the 74 records counted above.
  EXPECT_EQ(GroupRecords(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100}));
  EXPECT_EQ(GroupRecords(2), (std::vector<int>{14, 15, 16, 17, 18, 19, 20, 23}));
  EXPECT_EQ(GroupRecords(3), (std::vector<int>{24, 25, 26, 27, 28, 35}));
  EXPECT_EQ(GroupRecords(4), (std::vector<int>{36, 37, 38, 41}));
  EXPECT_EQ(GroupRecords(5), (std::vector<int>{44, 45, 46, 47, 49}));
  EXPECT_EQ(GroupRecords(6), (std::vector<int>{50, 51, 52, 53, 55}));
  EXPECT_EQ(GroupRecords(7), (std::vector<int>{56, 57, 58, 59, 60, 61, 62, 63, 65}));
  EXPECT_EQ(GroupRecords(8), (std::vector<int>{66, 67, 68, 70}));
  EXPECT_EQ(GroupRecords(9), (std::vector<int>{71, 72, 73, 74, 75, 76, 77, 78, 79, 81}));
  EXPECT_EQ(GroupRecords(10), (std::vector<int>{86, 87, 88, 89, 90, 91, 92}));
  EXPECT_EQ(GroupRecords(17), (std::vector<int>{93, 94}));
  EXPECT_EQ(GroupRecords(18), (std::vector<int>{95, 96}));
  for (int group : {11, 12, 16, 19, 100}) EXPECT_TRUE(GroupRecords(group).empty()) << group;
  // Groups 2 to 10 end with the way back to the top menu.
  for (int group = 2; group <= 10; ++group) {
    const MenuEntry& last = MenuCatalogue[GroupRecords(group).back()];
    EXPECT_EQ(std::string(last.Title.View()), "Vissza");
    EXPECT_EQ(last.Kind, KindGroup);
    EXPECT_EQ(TargetNumber(last), 1);
  }
}

TEST_F(CatalogueTest, ParentsAndRememberedChoices) {
  // Parent 0 marks the top menu. Groups 17 and 18 hang below group 10, and record 86 of group 10
  // has 17 as its target. Numbers without records, such as 16 and 100, still get parent 1.
  EXPECT_EQ(MenuParent[1], 0);
  EXPECT_EQ(MenuParent[17], 10);
  EXPECT_EQ(MenuParent[18], 10);
  for (int group : {2, 9, 10, 16, 19, 100}) EXPECT_EQ(MenuParent[group], 1) << group;
  for (int group = 1; group <= GroupCount; ++group) EXPECT_EQ(GroupChoice[group], 1) << group;
}

TEST(TargetNumberTest, ConvertsLikeTheRuntimeLibrary) {
  struct Case {
    const char* text;
    int expected;
  };
  // Leading blanks and a sign are accepted, but any other stray character, even a trailing blank,
  // makes the whole result 0. A valid number is cut to its low byte: -1 gives 255, 256 gives 0 and
  // 257 gives 1. A number too long to convert gives 0 as well, so 0 does not tell a failure from a
  // real zero.
  const Case cases[] = {
      {"17", 17},  {"  10", 10}, {"", 0},    {"abc", 0}, {"12x", 0}, {"1 ", 0},          {"+5", 5},
      {"-1", 255}, {"256", 0},   {"257", 1}, {"-", 0},   {"  ", 0},  {"99999999999", 0},
  };
  for (const Case& c : cases) {
    MenuEntry entry;
    entry.Target.Assign(c.text);
    EXPECT_EQ(TargetNumber(entry), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
