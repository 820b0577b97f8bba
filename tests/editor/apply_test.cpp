/*
 * Checks how a colour choice is written into one attribute byte and into the global AttrTable.
 * ApplyPart is tried on single bytes, ApplyToTable on the table, and CodeMatches tells which
 * character codes a menu item covers. The table outlives each test, so a test first refills it,
 * and most then copy it, apply one choice and compare the entries with the copy.
 */
#include "editor/apply.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/settings.h"

namespace {

// Class-menu items as the user sees them.
constexpr uint8_t SingleCode = 1, Lowercase = 2, Capitals = 3, Bar = 8, Pattern = 9, Others = 11;
// These part numbers overlap the item numbers above and share their type, so swapping the item and
// part arguments still compiles.
constexpr uint8_t Background = 1, Foreground = 2, Blink = 3;

// A table where every entry differs, so that a stray write shows.
void FillDistinctTable() {
  // 7 is odd, so the low byte repeats only after 256 entries: entry 256 gets 3 again, like entry
  // 0. The tests compare an entry with its own old value, so the repeat does no harm.
  for (int i = 0; i < AttrTableSize; ++i) AttrTable[i] = static_cast<uint8_t>(i * 7 + 3);
}

struct PartCase {
  uint8_t before, part, colour, after;
};

TEST(ApplyPart, ChangesOnlyItsOwnHalf) {
  // Background replaces bits 4 to 6 and keeps the blink bit, as 0x8E to 0x9E shows. Foreground
  // replaces the low four bits. Blink flips bit 7 and ignores the colour, so the 9 in the last
  // case has no effect.
  const PartCase cases[] = {
      {0x0E, Background, 1, 0x1E}, {0x8E, Background, 1, 0x9E},  {0x9E, Foreground, 12, 0x9C},
      {0x75, Background, 0, 0x05}, {0xF0, Foreground, 15, 0xFF}, {0x0E, Blink, 0, 0x8E},
      {0x8E, Blink, 9, 0x0E},
  };
  for (const PartCase& c : cases) {
    EXPECT_EQ(ApplyPart(c.before, c.part, c.colour), c.after)
        << "before " << int(c.before) << " part " << int(c.part) << " colour " << int(c.colour);
  }
}

TEST(ApplyPart, BlinkTwiceRestoresEveryAttribute) {
  // The counter is an int because a uint8_t would wrap to 0 and never reach 256.
  for (int attr = 0; attr < 256; ++attr) {
    uint8_t a = static_cast<uint8_t>(attr);
    EXPECT_EQ(ApplyPart(ApplyPart(a, Blink, 0), Blink, 0), a);
  }
}

TEST(ApplyToTable, PickedCodeZeroChangesNothing) {
  for (uint8_t part : {Background, Foreground, Blink}) {
    FillDistinctTable();
    uint8_t before[AttrTableSize];
    std::memcpy(before, AttrTable, sizeof before);
    ApplyToTable(SingleCode, part, 5, 0);
    EXPECT_EQ(std::memcmp(before, AttrTable, sizeof before), 0) << "part " << int(part);
  }
}

TEST(ApplyToTable, PickedLetterAChangesOnlyItsEntry) {
  FillDistinctTable();
  uint8_t before[AttrTableSize];
  std::memcpy(before, AttrTable, sizeof before);
  // Entry 65 starts as 65 * 7 + 3 = 458, low byte 0xCA; foreground 14 makes it 0xCE.
  ApplyToTable(SingleCode, Foreground, 14, 65);
  for (int i = 0; i < AttrTableSize; ++i) {
    if (i == 65) {
      EXPECT_EQ(AttrTable[i], (before[i] & 0xF0) | 14);
    } else {
      EXPECT_EQ(AttrTable[i], before[i]) << "entry " << i;
    }
  }
}

TEST(ApplyToTable, BarAndPatternChangeTheirEntryAlone) {
  const struct {
    uint8_t item;
    int entry;
  } cases[] = {{Bar, BarAttr}, {Pattern, PatternAttr}};
  for (const auto& c : cases) {
    FillDistinctTable();
    uint8_t before[AttrTableSize];
    std::memcpy(before, AttrTable, sizeof before);
    // The picked code 65 must play no part for these items, so entry 65 has to stay as it was.
    ApplyToTable(c.item, Foreground, 12, 65);
    for (int i = 0; i < AttrTableSize; ++i) {
      EXPECT_EQ(AttrTable[i], i == c.entry ? ((before[i] & 0xF0) | 12) : before[i])
          << "item " << int(c.item) << " entry " << i;
    }
  }
}

// Whatever is chosen, code 0 and the caption colours keep their values, and
// a class changes exactly its own codes.
TEST(ApplyToTable, ClassesChangeTheirOwnCodesOnly) {
  for (uint8_t item = 1; item <= 12; ++item) {
    FillDistinctTable();
    uint8_t before[AttrTableSize];
    std::memcpy(before, AttrTable, sizeof before);
    // Blink suits this check because flipping a bit always alters the value; a colour could equal
    // the one already there and hide a write.
    ApplyToTable(item, Blink, 0, 200);
    for (int i : {0, 256, 257, 258, 259}) EXPECT_EQ(AttrTable[i], before[i]) << int(item);
    for (int code = 1; code < 256; ++code) {
      bool changed = AttrTable[code] != before[code];
      EXPECT_EQ(changed, CodeMatches(item, 200, code)) << "item " << int(item) << " code " << code;
    }
  }
}

TEST(CodeMatches, FollowsTheCharacterClasses) {
  // The second argument is the picked code, left at 0 because these items go by class.
  EXPECT_TRUE(CodeMatches(Lowercase, 0, 'a'));
  EXPECT_FALSE(CodeMatches(Lowercase, 0, 'A'));
  EXPECT_TRUE(CodeMatches(Capitals, 0, 0x8F));  // capital A with acute
  EXPECT_TRUE(CodeMatches(Others, 0, 176));     // the shades count as others
  EXPECT_TRUE(CodeMatches(Others, 0, 32));
  EXPECT_FALSE(CodeMatches(Others, 0, 0));
  EXPECT_FALSE(CodeMatches(10, 0, 'a'));  // "Menü" colours no entry
  EXPECT_FALSE(CodeMatches(12, 0, 'a'));  // "Vissza"
}

TEST(ApplyToTable, BackgroundThenForegroundOnLowercase) {
  FillDistinctTable();
  AttrTable[uint8_t{'a'}] = 0x0E;
  AttrTable[uint8_t{'b'}] = 0x8E;
  // A picked code of 0 does not stop a class item as it stops SingleCode. The second call builds
  // on the first: 'b' goes from 0x8E to 0x9E to 0x9C, with its blink bit kept.
  ApplyToTable(Lowercase, Background, 1, 0);
  EXPECT_EQ(AttrTable[uint8_t{'a'}], 0x1E);
  EXPECT_EQ(AttrTable[uint8_t{'b'}], 0x9E);
  ApplyToTable(Lowercase, Foreground, 12, 0);
  EXPECT_EQ(AttrTable[uint8_t{'b'}], 0x9C);
}

}  // namespace
