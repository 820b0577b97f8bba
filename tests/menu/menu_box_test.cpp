/*
 * Lays out menu groups on the text screen and reads the cells back, checking the box's place,
 * frame and titles. The fixture fills the catalogue before each test, MakeGroup can overwrite some
 * records with a made-up group, and LayoutMenuBox then sets the global MenuBox and draws. Titles
 * begin at BoxLeft + 3 and BoxTop + 2; MenuAlign decides whether shorter ones are centred (1) or
 * left-aligned (2).
 */
#include "menu/menu.h"

#include "platform/fake_frontend.h"
#include "screen/frame.h"
#include "screen/screen_fixture.h"
#include "shell/catalogue.h"

namespace {

using test::ScreenTest;

struct Box {
  int left, right, top, bottom;
};

class MenuBoxTest : public ScreenTest {
 protected:
  MenuBoxTest() { FillCatalogue(); }
  // MenuAlign is a global that outlives the test: left at 2, it would spoil the centring that
  // other tests expect.
  ~MenuBoxTest() override { MenuAlign = 1; }

  void ExpectFrame(const Box& box) {
    const uint8_t corners[] = {218, 183, 212, 188};
    const int rows[] = {box.top, box.top, box.bottom, box.bottom};
    const int columns[] = {box.left, box.right, box.left, box.right};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(CharAt(rows[i], columns[i]), corners[i]) << i;
      EXPECT_EQ(AttrAt(rows[i], columns[i]), AttrTable[corners[i]]) << i;
    }
    for (int column = box.left + 1; column < box.right; ++column) {
      EXPECT_EQ(CharAt(box.top, column), 196);
      EXPECT_EQ(CharAt(box.bottom, column), 205);
    }
    for (int row = box.top + 1; row < box.bottom; ++row) {
      EXPECT_EQ(CharAt(row, box.left), 179);
      EXPECT_EQ(CharAt(row, box.right), 186);
      EXPECT_EQ(AttrAt(row, box.right), AttrTable[186]);
    }
    // Outside the box the backdrop stays.
    EXPECT_EQ(CharAt(box.top, box.left - 1), ' ');
    EXPECT_EQ(CharAt(box.bottom + 1 > 25 ? box.top : box.bottom + 1, box.left), ' ');
  }
  MenuBoxGeometry Expected(const Box& box, int n, int m) {
    MenuBoxGeometry g;
    g.EntryCount = n;
    g.LongestTitle = m;
    g.BoxLeft = box.left;
    g.BoxRight = box.right;
    g.BoxTop = box.top;
    g.BoxBottom = box.bottom;
    return g;
  }
  void ExpectGeometry(const MenuBoxGeometry& want) {
    EXPECT_EQ(MenuBox.EntryCount, want.EntryCount);
    EXPECT_EQ(MenuBox.LongestTitle, want.LongestTitle);
    EXPECT_EQ(MenuBox.BoxLeft, want.BoxLeft);
    EXPECT_EQ(MenuBox.BoxRight, want.BoxRight);
    EXPECT_EQ(MenuBox.BoxTop, want.BoxTop);
    EXPECT_EQ(MenuBox.BoxBottom, want.BoxBottom);
  }
  // A made-up group 50 of n entries whose longest title has m characters.
  void MakeGroup(int n, int m) {
    // The first record alone gets the m characters, the others one 'w' each. They start at record
    // 12, so entry i is MenuCatalogue[12 + i].
    for (int i = 0; i < n; ++i) {
      MenuEntry& entry = MenuCatalogue[12 + i];
      entry.Group = 50;
      entry.Kind = KindArticle;
      entry.Title.Assign(std::string(i == 0 ? m : 1, 'w'));
    }
  }
};

TEST_F(MenuBoxTest, TopMenuGeometryAndCentredTitles) {
  LayoutMenuBox(1);
  const Box box{20, 61, 6, 21};
  ExpectGeometry(Expected(box, 12, 35));
  ExpectFrame(box);
  // Interior blank rows and columns hold code 0 with attribute 0.
  for (int column = 21; column <= 60; ++column) {
    // Code 0 tells the inside of the box from the backdrop, which holds spaces.
    EXPECT_EQ(CharAt(7, column), 0);
    EXPECT_EQ(AttrAt(7, column), 0);
    EXPECT_EQ(CharAt(20, column), 0);
  }
  // Record 5 (35 characters) starts at BoxLeft + 3; "Begin" (5) 15 further.
  EXPECT_EQ(CharAt(12, 23), 'A');
  EXPECT_EQ(RowText(8, 38, 42), "Begin");
  EXPECT_EQ(AttrAt(8, 38), AttrTable[uint8_t{'B'}]);
  EXPECT_EQ(CharAt(8, 37), 0);
  EXPECT_EQ(RowText(19, 38, 41), "End.");  // (35 - 4) div 2 = 15
  EXPECT_EQ(CharAt(22, 20), ' ');
}

TEST_F(MenuBoxTest, SettingsGroupLeftAligned) {
  MenuAlign = 2;
  LayoutMenuBox(10);
  const Box box{27, 54, 8, 18};  // 7 entries, longest 21 (odd: one more column)
  ExpectGeometry(Expected(box, 7, 21));
  ExpectFrame(box);
  for (int row = 10; row <= 16; ++row) EXPECT_NE(CharAt(row, 30), 0) << row;
  EXPECT_EQ(RowText(16, 30, 35), "Vissza");
  EXPECT_EQ(CharAt(16, 29), 0);
}

TEST_F(MenuBoxTest, CentringShiftsByHalfTheDifference) {
  MakeGroup(3, 20);
  // The second entry, so its row is BoxTop + 3. It shifts by (20 - 10) / 2 = 5 from column 28 + 3
  // = 31.
  MenuCatalogue[13].Title.Assign(std::string(10, 'x'));
  LayoutMenuBox(50);
  EXPECT_EQ(MenuBox.BoxLeft, 28);
  EXPECT_EQ(CharAt(MenuBox.BoxTop + 3, 31 + 5), 'x');
  EXPECT_EQ(CharAt(MenuBox.BoxTop + 3, 31 + 4), 0);
}

TEST_F(MenuBoxTest, LargestAndSmallGroupsFitTheScreen) {
  MakeGroup(20, 60);
  LayoutMenuBox(50);
  // 20 entries need 24 rows, with a frame row and a blank one at each end: rows 2 to 25.
  ExpectGeometry(Expected({8, 73, 2, 25}, 20, 60));
  // Resets the records first: 16 of the 20 would otherwise stay in group 50 next to the new four.
  FillCatalogue();
  MakeGroup(4, 8);
  LayoutMenuBox(50);
  EXPECT_EQ(MenuBox.BoxTop, 10);
  EXPECT_EQ(MenuBox.BoxBottom, 17);
}

// Longer groups than the layout allows are drawn without writing past the
// screen.
TEST_F(MenuBoxTest, OversizedGroupStaysOnTheScreen) {
  MakeGroup(40, 60);
  LayoutMenuBox(50);
  // 40 entries need 44 rows, -8 to 35, so row 25 still lies between the borders and shows the
  // plain left side.
  EXPECT_EQ(MenuBox.BoxTop, -8);
  EXPECT_EQ(CharAt(25, 8), 179);
  ToggleHighlight(10, 25, 71);
}

}  // namespace
