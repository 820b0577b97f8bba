// The reader shows its pictures: the title picture, the picture menu, the
// series and an article's picture, driven headless and read from `vga`
// dumps (64,000 pixels, then 768 DAC bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/pcx_fixture.h"
#include "support/harness.h"

namespace {

using test::ScratchDir;

const std::vector<std::string> kColour = {"S", "V"};  // colour scheme, pictures on
const std::vector<std::string> kMono = {"M", "V"};

// The first token dismisses the title picture; then group 1's fourth
// entry opens the picture menu (group 3).
const std::string kToPictureMenu = "Esc Down Down Down Enter ";

std::string PixelsOf(int shift) {
  std::vector<uint8_t> pixels = test::DiagonalPixels(shift);
  return std::string(pixels.begin(), pixels.end());
}

// An issue whose five title pictures are all picture 100, so that any draw
// shows the same one.
class PictureIssue : public ScratchDir {
 public:
  PictureIssue() {
    for (const char* name : {"LOG", "K10SR2", "K10CYBER", "K10MAGUS", "K10TF"}) {
      Picture(name, 100);
    }
  }
  void Picture(const std::string& name, int shift) const {
    Write("GFX/" + name + ".PCX", test::DiagonalPicture(shift));
  }
  test::RunResult Run(const std::string& script, const std::vector<std::string>& args) const {
    test::RunResult result = test::RunReader(*this, script, args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result;
  }
  std::string Pixels(const std::string& dump) const { return Read(dump).substr(0, 64000); }
  std::string Dac(const std::string& dump) const {
    std::string bytes = Read(dump);
    return bytes.size() == 64768 ? bytes.substr(64000) : "";
  }
  std::vector<std::string> Screen(const std::string& dump) const {
    return test::ScreenLines(Read(dump));
  }
};

bool Contains(const std::vector<std::string>& screen, const std::string& text) {
  for (const std::string& line : screen) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Pictures, TitleAndMenuPictureFadeInToTheirPalette) {
  PictureIssue issue;
  issue.Picture("COMBAT1", 7);
  issue.Run("vga title.vga " + kToPictureMenu + "Enter vga combat.vga Esc screen menu.txt",
            kColour);
  EXPECT_TRUE(issue.Pixels("title.vga") == PixelsOf(100));
  EXPECT_TRUE(issue.Dac("title.vga") == test::DiagonalDac());
  EXPECT_TRUE(issue.Pixels("combat.vga") == PixelsOf(7));
  EXPECT_TRUE(issue.Dac("combat.vga") == test::DiagonalDac());
  // Back in text mode, the picture menu drawn again.
  EXPECT_TRUE(Contains(issue.Screen("menu.txt"), "Brumo : Combat Zone 1"));
}

TEST(Pictures, MonochromeSchemeShowsGreys) {
  PictureIssue issue;
  issue.Picture("COMBAT1", 7);
  issue.Run("vga title.vga " + kToPictureMenu + "Enter vga combat.vga Esc", kMono);
  for (const char* dump : {"title.vga", "combat.vga"}) {
    std::string dac = issue.Dac(dump);
    ASSERT_EQ(dac.size(), 768u) << dump;
    EXPECT_TRUE(dac == test::DiagonalDac(true)) << dump;
    for (int entry = 0; entry < 256; ++entry) {
      EXPECT_EQ(dac[entry * 3], dac[entry * 3 + 1]) << dump << " entry " << entry;
      EXPECT_EQ(dac[entry * 3], dac[entry * 3 + 2]) << dump << " entry " << entry;
    }
  }
}

// Down typed together with the Enter that opens the picture is in the
// buffer before the picture starts: the wait ends at once and the key is
// thrown away. A Down typed after the picture moves the highlight.
TEST(Pictures, KeyTypedBeforeTheWaitEndsItAndIsDiscarded) {
  PictureIssue issue;
  issue.Picture("COMBAT1", 7);
  issue.Run(kToPictureMenu + "Enter+Down attrs joined.attrs vga after.vga", kColour);
  issue.Run(kToPictureMenu + "Enter Esc attrs plain.attrs", kColour);
  issue.Run(kToPictureMenu + "Enter Esc Down attrs moved.attrs", kColour);
  EXPECT_EQ(issue.Read("joined.attrs"), issue.Read("plain.attrs"));
  EXPECT_NE(issue.Read("moved.attrs"), issue.Read("plain.attrs"));
  EXPECT_EQ(issue.Dac("after.vga"), std::string(768, '\0')) << "faded out";
}

TEST(Pictures, HeldLeftButtonEndsTheWait) {
  PictureIssue issue;
  issue.Picture("COMBAT1", 7);
  issue.Run(kToPictureMenu + "Enter hold 1 1 1 vga after.vga screen menu.txt", kColour);
  EXPECT_EQ(issue.Dac("after.vga"), std::string(768, '\0')) << "faded out";
  EXPECT_TRUE(Contains(issue.Screen("menu.txt"), "Brumo : Combat Zone 1"));
}

TEST(Pictures, SeriesShowsFourPicturesInOrder) {
  PictureIssue issue;
  for (int k = 0; k < 4; ++k) issue.Picture("JOSKA" + std::to_string(k), 10 * k + 1);
  // The fifth entry of the picture menu is the series.
  issue.Run(kToPictureMenu +
                "Down Down Down Down Enter vga 0.vga Esc vga 1.vga Space vga 2.vga Enter "
                "vga 3.vga Esc screen menu.txt",
            kColour);
  for (int k = 0; k < 4; ++k) {
    std::string dump = std::to_string(k) + ".vga";
    EXPECT_TRUE(issue.Pixels(dump) == PixelsOf(10 * k + 1)) << dump;
    EXPECT_TRUE(issue.Dac(dump) == test::DiagonalDac()) << dump;
  }
  EXPECT_TRUE(Contains(issue.Screen("menu.txt"),
                       "Brumo : J\xC3\xB3ska b\xC3\xA1"
                       "csi esete"));
}

// Group 1's ninth entry leads to group 8, whose first article has a
// picture; the article file itself may be missing (one empty line).
TEST(Pictures, ArticlePictureByKeyAndByTheMarker) {
  PictureIssue issue;
  issue.Picture("GNOM", 3);
  issue.Run(
      "Esc Down Down Down Down Down Down Down Down Enter Enter screen before.txt "
      "'K' vga key.vga Esc screen after_key.txt "
      "click 52 25 vga click.vga Esc screen after_click.txt",
      kColour);
  EXPECT_TRUE(issue.Pixels("key.vga") == PixelsOf(3));
  EXPECT_TRUE(issue.Dac("key.vga") == test::DiagonalDac());
  EXPECT_TRUE(issue.Pixels("click.vga") == PixelsOf(3));
  EXPECT_TRUE(issue.Dac("click.vga") == test::DiagonalDac());
  // The viewer is drawn again, as it was before the picture.
  EXPECT_EQ(issue.Read("after_key.txt"), issue.Read("before.txt"));
  EXPECT_EQ(issue.Read("after_click.txt"), issue.Read("before.txt"));
}

// A missing or short picture is skipped with a report; the session goes on
// and its bookmark is saved at the end.
TEST(Pictures, UnreadablePictureIsSkippedAndTheSessionGoesOn) {
  ScratchDir issue;  // no title pictures either
  issue.Write("GFX/COMBAT2.PCX", std::string(100, '\x0A'));
  test::RunResult result = test::RunReader(
      issue,
      "Down Down Down Down Down Down Down Down Enter Enter Ctrl-F3 'K' screen viewer.txt Esc Esc "
      "Up Up Up Up Up Enter Enter screen menu1.txt Down Enter screen menu2.txt",
      kColour);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.err.find("zara10: GFX\\GNOM.PCX: runtime error 2\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("zara10: GFX\\COMBAT1.PCX: runtime error 2\n"), std::string::npos);
  EXPECT_NE(result.err.find("zara10: GFX\\COMBAT2.PCX: runtime error 100\n"), std::string::npos);
  // The title picture came first.
  std::string title = result.err.substr(0, result.err.find('\n') + 1);
  EXPECT_TRUE(title.starts_with("zara10: GFX\\") && title.ends_with(".PCX: runtime error 2\n"))
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 4) << result.err;
  // The viewer drawn again after the skipped picture, the menus likewise.
  EXPECT_TRUE(Contains(test::ScreenLines(issue.Read("viewer.txt")), "Sor:    1"));
  EXPECT_TRUE(Contains(test::ScreenLines(issue.Read("menu1.txt")), "Brumo : Combat Zone 1"));
  EXPECT_TRUE(Contains(test::ScreenLines(issue.Read("menu2.txt")), "Brumo : Combat Zone 2"));
  // Slot 3: entry 66 (the gnome article) at line 1.
  std::string bookmarks = issue.Read("ZARA10.KJL");
  ASSERT_EQ(bookmarks.size(), 50u);
  EXPECT_EQ(bookmarks.substr(10, 5), std::string("\x42\x01\x00\x00\x00", 5));
}

}  // namespace
