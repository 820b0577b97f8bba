#include "window/window_layout.h"

#include <gtest/gtest.h>

namespace platform::window {
namespace {

TEST(LayoutTest, WindowSizeOfTheScale) {
  EXPECT_EQ(ChooseScale(3, 1920, 1080, 9), 3);
  EXPECT_EQ(ChooseScale(0, 1920, 1080, 9), 2);  // 1440x800 fits 90% of the desktop
  EXPECT_EQ(ChooseScale(0, 3840, 2160, 8), 4);
  EXPECT_EQ(ChooseScale(0, 800, 600, 9), 1);  // never below one
  EXPECT_EQ(ChooseScale(0, 0, 0, 9), 1);      // desktop unknown
}

TEST(LayoutTest, ResizedWindowScalesByWholeNumbersAndCentres) {
  FrameShape text = TextFrame(9);
  Rect exact = ContentRect(720, 400, text);
  EXPECT_EQ(exact.x, 0);
  EXPECT_EQ(exact.y, 0);
  EXPECT_EQ(exact.width, 720);
  // Not quite twice as wide: still once, with black around it.
  Rect once = ContentRect(1439, 900, text);
  EXPECT_EQ(once.width, 720);
  EXPECT_EQ(once.height, 400);
  EXPECT_EQ(once.x, (1439 - 720) / 2);
  EXPECT_EQ(once.y, 250);
  Rect twice = ContentRect(1920, 1080, text);
  EXPECT_EQ(twice.width, 1440);
  EXPECT_EQ(twice.height, 800);
  EXPECT_EQ(twice.x, 240);
  EXPECT_EQ(twice.y, 140);
}

TEST(LayoutTest, BothModesShareTheTextFrame) {
  EXPECT_EQ(TextFrame(9).width, 720);
  EXPECT_EQ(TextFrame(8).width, 640);
  EXPECT_EQ(TextFrame(8).height, 400);
  EXPECT_TRUE(TextFrame(9).whole_scales);
}

TEST(LayoutTest, WindowPositionInDriverUnitsWhateverTheSize) {
  Rect content{240, 140, 1440, 800};  // 9-dot text at twice the size
  struct {
    int x, y;
    uint16_t driver_x, driver_y;
  } cases[] = {
      {240, 140, 0, 0},                   // top left pixel: column 1, row 1
      {240 + 17, 140 + 31, 7, 7},         // still the first cell
      {240 + 18, 140 + 32, 8, 8},         // the second cell
      {240 + 1439, 140 + 799, 639, 199},  // bottom right: column 80, row 25
      {0, 0, 0, 0},                       // in the black border: the nearest edge
      {1919, 1079, 639, 199},
  };
  for (const auto& c : cases) {
    DriverPosition position = WindowToDriver(c.x, c.y, content);
    EXPECT_EQ(position.x, c.driver_x) << c.x << "," << c.y;
    EXPECT_EQ(position.y, c.driver_y) << c.x << "," << c.y;
  }
}

TEST(LayoutTest, FourThirdsFrameGrowsToAnySizeInItsShape) {
  FrameShape text = TextFrame(9, true);
  EXPECT_EQ(text.height, 540);
  EXPECT_FALSE(text.whole_scales);
  EXPECT_EQ(TextFrame(8, true).height, 480);
  EXPECT_EQ(ChooseScale(0, 1920, 1080, 9, true), 1);  // 1440x1080 would not fit 90%
  struct {
    int window_width, window_height;
    Rect content;
  } cases[] = {
      {720, 540, {0, 0, 720, 540}},       {1440, 1080, {0, 0, 1440, 1080}},
      {1920, 1080, {240, 0, 1440, 1080}},  // full screen: as high as it is
      {1067, 800, {0, 0, 1067, 800}},      // 800 rows: every line exactly two
      {1600, 1300, {0, 50, 1600, 1200}},   // as wide as it is: three rows a line
      {700, 500, {-10, -20, 720, 540}},    // never below scale 1
  };
  for (const auto& c : cases) {
    Rect content = ContentRect(c.window_width, c.window_height, text);
    EXPECT_EQ(content.x, c.content.x) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(content.y, c.content.y) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(content.width, c.content.width) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(content.height, c.content.height) << c.window_width << "x" << c.window_height;
  }
}

}  // namespace
}  // namespace platform::window
