// The article's picture: shown by key or by the marker, in colour or grey
// by the scheme (whatever the picture setting), and the viewer redrawn after.
#include <gtest/gtest.h>

#include <string>

#include "e2e/viewer_fixture.h"
#include "picture/pcx_fixture.h"

namespace {

using namespace viewer_test;

// "A hobbitokról" is the second entry of group 8 (ninth of the top menu).
constexpr const char* kOpenHobbit = "Down Down Down Down Down Down Down Down Enter Down Enter\n";

TEST(ViewerPicture, ShownByKeyAndMarkerThenTheViewerIsBack) {
  for (uint8_t scheme : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(scheme == 0 ? "colour" : "monochrome");
    Issue issue;
    std::string settings = ColourSettings();
    settings[262] = static_cast<char>(scheme);  // VgaPictures stays 0
    issue.Write("ZARA10.CFG", settings);
    issue.Article("HOBBIT.DAT", NumberedLines(60));
    issue.Write("GFX/HOBBIT.PCX", test::DiagonalPicture());
    issue.Run(std::string(kOpenHobbit) +
              "PgDn screen before.txt attrs before_attrs.txt\n"
              "'k' vga key.bin Enter screen after_key.txt attrs after_key_attrs.txt\n"
              "click 50 25 vga click.bin Enter screen after_click.txt\n");
    std::string picture(reinterpret_cast<const char*>(test::DiagonalPixels().data()), 64000);
    picture += test::DiagonalDac(scheme == 1);
    // Compared whole, not printed: 64,768 bytes.
    EXPECT_TRUE(issue.Read("key.bin") == picture);
    EXPECT_TRUE(issue.Read("click.bin") == picture);
    auto before = issue.Screen("before.txt");
    ASSERT_EQ(before.size(), 25u);
    EXPECT_EQ(before[24], StatusLine("  21", " 54", true));
    EXPECT_EQ(issue.Screen("after_key.txt"), before);
    EXPECT_EQ(issue.Read("after_key_attrs.txt"), issue.Read("before_attrs.txt"));
    EXPECT_EQ(issue.Screen("after_click.txt"), before);
  }
}

}  // namespace
