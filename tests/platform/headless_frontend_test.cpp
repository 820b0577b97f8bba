/*
 * Each script goes through a scratch folder into a real headless frontend, a hand-made display is
 * presented, and events are pulled one by one. Dumps are written while the next event is being
 * fetched, so the tests look at the files between fetches to see which display a dump caught. What
 * must be captured therefore has to be presented before the fetch that reaches the dump.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "frontends/frontends.h"
#include "support/harness.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// The script is loaded and checked here, so a bad one gives a null pointer with the reason in
// error. Each call replaces script.txt, which lets one test try several scripts in the same
// folder.
std::unique_ptr<Frontend> Make(const test::ScratchDir& dir, const std::string& script,
                               std::string& error) {
  dir.Write("script.txt", script);
  FrontendOptions options;
  options.script = dir / "script.txt";
  return MakeHeadlessFrontend(options, error);
}

// A display with one text line and a recognisable mode-13h picture.
struct FakeDisplay {
  std::vector<uint8_t> text = std::vector<uint8_t>(platform::kTextScreenBytes, 0);
  std::vector<uint8_t> pixels = std::vector<uint8_t>(platform::kVgaPixelBytes, 0);
  std::vector<uint8_t> dac = std::vector<uint8_t>(platform::kDacBytes, 0);
  DisplayState state;
  // Cells beyond the line keep character 0 and attribute 0. The state points into this object's
  // own vectors, so it is valid only as long as the object lives.
  explicit FakeDisplay(const std::string& line, uint8_t attr = 0x1E) {
    for (size_t i = 0; i < line.size(); ++i) {
      text[i * 2] = static_cast<uint8_t>(line[i]);
      text[i * 2 + 1] = attr;
    }
    // The first pixel has colour 7, whose red component is byte 7 * 3 = 21 of the DAC.
    pixels[0] = 7;
    dac[7 * 3] = 63;
    state.text_cells = text.data();
    state.vga_pixels = pixels.data();
    state.dac = dac.data();
  }
};

InputEvent Next(Frontend& frontend) {
  InputEvent event;
  // With a timeout of 0 the scripted event must be there at once.
  EXPECT_TRUE(frontend.WaitEvent(event, 0));
  return event;
}

std::pair<unsigned, unsigned> PngSize(const std::string& path) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {0, 0};
  // Freeing drops the reader's internals only; width and height stay in the struct.
  png_image_free(&png);
  return {png.width, png.height};
}

TEST(HeadlessFrontend, DumpsShowTheLastPresentedDisplay) {
  test::ScratchDir dir;
  std::string error;
  auto frontend =
      Make(dir, "screen " + (dir / "a.txt") + " Enter screen " + (dir / "b.txt"), error);
  ASSERT_TRUE(frontend) << error;
  EXPECT_TRUE(frontend->HasPointer());
  EXPECT_TRUE(frontend->VirtualClock());
  {
    FakeDisplay first(
        "\x8F"
        "ll\x01");
    frontend->Present(first.state);
  }  // the frontend must have taken a copy
  EXPECT_EQ(Next(*frontend).ascii, 13);
  std::vector<std::string> a = test::ScreenLines(dir.Read("a.txt"));
  ASSERT_EQ(a.size(), 25u);
  // Four characters leave 76 of the 80 columns, and their zero cells come out as spaces.
  EXPECT_EQ(a[0], "Áll☺" + std::string(76, ' '));
  EXPECT_FALSE(dir.Exists("b.txt"));  // not before the program has taken Enter

  FakeDisplay second("second");
  frontend->Present(second.state);
  EXPECT_EQ(Next(*frontend).kind, Kind::Quit);
  EXPECT_EQ(test::ScreenLines(dir.Read("b.txt"))[0].substr(0, 6), "second");
  EXPECT_EQ(Next(*frontend).kind, Kind::Quit);  // and so on, at the end
  EXPECT_EQ(frontend->QuitExitCode(), 0);
}

TEST(HeadlessFrontend, DumpFormats) {
  test::ScratchDir dir;
  std::string error;
  auto frontend = Make(dir,
                       "attrs " + (dir / "a.txt") + " vga " + (dir / "v.bin") + " shot " +
                           (dir / "t.png") + " Enter shot " + (dir / "g.png"),
                       error);
  ASSERT_TRUE(frontend) << error;
  FakeDisplay display("Hi", 0xAB);
  frontend->Present(display.state);
  // Fetching Enter runs the three dumps ahead of it in text mode; the second fetch takes the last
  // shot in graphics mode.
  Next(*frontend);
  display.state.graphics = true;
  frontend->Present(display.state);
  Next(*frontend);

  std::string attrs = dir.Read("a.txt");
  // 25 lines of 80 cells, two hex digits each, plus a line end: 161 bytes a line.
  ASSERT_EQ(attrs.size(), 25u * 161u);
  EXPECT_EQ(attrs.substr(0, 6), "ABAB00");
  EXPECT_EQ(test::AttrAt(attrs, 1, 2), 0xAB);
  std::string vga = dir.Read("v.bin");
  // 320 x 200 pixels, one byte each, then 256 colours of three bytes. The pixels are dumped
  // although the display was in text mode.
  ASSERT_EQ(vga.size(), 64000u + 768u);
  EXPECT_EQ(vga[0], 7);
  EXPECT_EQ(vga[64000 + 7 * 3], 63);
  EXPECT_EQ(PngSize(dir / "t.png"), (std::pair{720u, 400u}));
  EXPECT_EQ(PngSize(dir / "g.png"), (std::pair{320u, 200u}));
}

TEST(HeadlessFrontend, JoinedKeysComeTogetherAndClicksRelease) {
  test::ScratchDir dir;
  std::string error;
  auto frontend = Make(dir, "Down+Enter screen " + (dir / "s.txt") + " click 3 2", error);
  ASSERT_TRUE(frontend) << error;
  FakeDisplay display("x");
  frontend->Present(display.state);
  InputEvent down = Next(*frontend);
  EXPECT_EQ(down.scan, 80);
  EXPECT_TRUE(down.more);
  InputEvent enter = Next(*frontend);
  EXPECT_EQ(enter.ascii, 13);
  EXPECT_FALSE(enter.more);
  // Taking the last joined key does not run the dump yet; asking for the next event does.
  EXPECT_FALSE(dir.Exists("s.txt"));
  InputEvent press = Next(*frontend);
  EXPECT_TRUE(dir.Exists("s.txt"));
  EXPECT_EQ(press.kind, Kind::Mouse);
  EXPECT_EQ(press.buttons, 1);
  // Column 3, row 2 becomes (3 - 1) * 8 = 16 and (2 - 1) * 8 = 8.
  EXPECT_EQ(press.mouse_x, 16);
  EXPECT_EQ(press.mouse_y, 8);
  InputEvent release = Next(*frontend);
  EXPECT_EQ(release.kind, Kind::Mouse);
  EXPECT_EQ(release.buttons, 0);
  EXPECT_EQ(Next(*frontend).kind, Kind::Quit);
}

TEST(HeadlessFrontend, ScriptProblemsStopBeforeTheStart) {
  test::ScratchDir dir;
  std::string error;
  EXPECT_FALSE(Make(dir, "Enter\nEsc\nEntr\n", error));
  EXPECT_EQ(error, (dir / "script.txt") + ":3: unknown token 'Entr'");
  EXPECT_FALSE(Make(dir, "Enter\nscreen " + (dir / "none/s.txt"), error));
  EXPECT_EQ(error, (dir / "script.txt") + ":2: no folder '" + (dir / "none") + "' for '" +
                       (dir / "none/s.txt") + "'");
  FrontendOptions options;
  EXPECT_FALSE(MakeHeadlessFrontend(options, error));
  EXPECT_NE(error.find("--script"), std::string::npos);
}

TEST(HeadlessFrontend, ALostDumpEndsTheRunAsAFailure) {
  test::ScratchDir dir;
  std::filesystem::create_directory(dir / "out");
  std::string error;
  auto frontend = Make(dir, "screen " + (dir / "out/s.txt") + " Enter Esc", error);
  ASSERT_TRUE(frontend) << error;
  // The folder had to exist for the check at load; removing it now makes the write itself fail.
  std::filesystem::remove(dir / "out");
  FakeDisplay display("x");
  frontend->Present(display.state);
  EXPECT_EQ(Next(*frontend).kind, Kind::Quit);  // Enter and Esc are not typed
  EXPECT_EQ(frontend->QuitExitCode(), 2);
}

}  // namespace
}  // namespace platform
