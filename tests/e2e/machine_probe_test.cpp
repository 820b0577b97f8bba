// The emulated PC and the headless frontend together, driven by scripts
// through a small test program (tests/programs/machine_probe.cpp) that logs
// each key byte and mouse press it sees.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <vector>

#include "frontends/render.h"
#include "support/harness.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// Writes the script into the scratch directory and runs the probe with that directory as its
// working directory, so the relative dump names in a script land where dir.Read and ReadPng look
// for them. Options in extra follow the script option.
test::RunResult RunProbe(const test::ScratchDir& dir, const std::string& script,
                         const std::vector<std::string>& extra = {}) {
  dir.Write("script.txt", script);
  std::vector<std::string> argv = {MACHINE_PROBE, "--script=script.txt"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return test::RunProgram(argv, "", dir.path());
}

// A decoded image as tightly packed rows of 3-byte RGB pixels, top row first. At and Cell do no
// bounds check, so a test asserts the width or size before it looks at pixels.
struct Png {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> pixels;
  Rgb At(unsigned x, unsigned y) const {
    const uint8_t* p = &pixels[(y * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // A pixel of the 9x16 text cell at (column, row), 1-based.
  Rgb Cell(unsigned column, unsigned row, unsigned dx, unsigned dy) const {
    // Cell (40, 10) with offset (4, 8) is pixel x = 39 * 9 + 4 = 355, y = 9 * 16 + 8 = 152.
    return At((column - 1) * 9 + dx, (row - 1) * 16 + dy);
  }
};

// Returns an image of size 0 by 0 when the file cannot be opened or decoded; the size assertion in
// the calling test then reports it.
Png ReadPng(const std::string& path) {
  Png result;
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return result;
  png.format = PNG_FORMAT_RGB;
  result.pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 tells libpng to pack the rows without padding, which At relies on.
  if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr)) return {};
  result.width = png.width;
  result.height = png.height;
  return result;
}

// Takes the colour from the renderer's own table, so the tests check which text colour a pixel
// has, not its exact shade.
Rgb Colour(uint8_t index) {
  Rgb rgb;
  platform::TextColourRgb(index, rgb.data());
  return rgb;
}

// The log lines from row 4 down, without their trailing blanks.
std::vector<std::string> LogLines(const std::string& screen) {
  std::vector<std::string> lines = test::ScreenLines(screen), log;
  for (size_t i = 3; i < lines.size(); ++i) {
    std::string line = lines[i];
    // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0: the whole line is
    // erased and then skipped.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) log.push_back(line);
  }
  return log;
}

TEST(MachineProbe, DumpsShowWhatTheProgramWrote) {
  test::ScratchDir dir;
  test::RunResult run = RunProbe(dir, "screen s.txt attrs a.txt");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> screen = test::ScreenLines(dir.Read("s.txt"));
  ASSERT_EQ(screen.size(), 25u);
  // 12 characters and 68 blanks fill the 80 columns.
  EXPECT_EQ(screen[0], "Console Áll☺" + std::string(68, ' '));
  // Code 0 is a blank; FFh is the no-break space.
  EXPECT_EQ(screen[1], "D Í█──\u00A0!" + std::string(72, ' '));
  std::string attrs = dir.Read("a.txt");
  // Each row is 80 attributes of two hex digits and a newline, 161 bytes.
  ASSERT_EQ(attrs.size(), 25u * 161u);
  EXPECT_EQ(attrs.substr(0, 28), "1E1E1E1E1E1E1E1E1E1E1E1E0707");
  EXPECT_EQ(test::ScreenLines(attrs)[1].substr(0, 20), "4F071E8C0A0A70010707");
}

TEST(MachineProbe, KeysArriveAsABiosDeliversThem) {
  test::ScratchDir dir;
  test::RunResult run =
      RunProbe(dir, "'aÁ' Enter Ctrl-F3 Alt-F1 Del Right key:0:59 key:200\nscreen s.txt\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Keys without a character arrive as two bytes, 0 and then a scan code; Á arrives as its single
  // code page byte, 143.
  EXPECT_EQ(LogLines(dir.Read("s.txt")),
            (std::vector<std::string>{"key 97", "key 143", "key 13", "key 0 96", "key 0 104",
                                      "key 0 83", "key 0 77", "key 0 59", "key 200"}));
}

TEST(MachineProbe, ClickAndHoldGiveTheButtonStatesTheDriverReports) {
  test::ScratchDir dir;
  test::RunResult run =
      RunProbe(dir, "click 3 2 rclick 80 25 hold 5 6 3 click 1 1 'x' screen s.txt");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The last number of a line is the count of button states: 1 for a click, 3 for the hold that
  // asks for 3.
  EXPECT_EQ(LogLines(dir.Read("s.txt")),
            (std::vector<std::string>{"left 3,2 1", "right 80,25 1", "left 5,6 3", "left 1,1 1",
                                      "key 120"}));
}

TEST(MachineProbe, InputWaitsForTheProgramToSettle) {
  // Each dump sees exactly the input before it; joined keys come together.
  test::ScratchDir dir;
  test::RunResult run = RunProbe(dir, "'a' screen 1.txt Enter+Esc screen 2.txt");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(LogLines(dir.Read("1.txt")), (std::vector<std::string>{"key 97"}));
  EXPECT_EQ(LogLines(dir.Read("2.txt")), (std::vector<std::string>{"key 97", "key 13", "key 27"}));
}

TEST(MachineProbe, ShotOfATextScreen) {
  test::ScratchDir dir;
  test::RunResult run = RunProbe(dir, "move 40 10 shot t.png");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Png shot = ReadPng(dir / "t.png");
  ASSERT_EQ(shot.width, 720u);
  ASSERT_EQ(shot.height, 400u);
  EXPECT_EQ(shot.Cell(1, 1, 0, 0), Colour(1));              // console colours: blue background
  // The attribute here is 8Ch: bit 7 blinks, the low four bits are colour 12.
  EXPECT_EQ(shot.Cell(4, 2, 4, 8), Colour(12));             // blinking full block, "on" phase
  EXPECT_EQ(shot.Cell(3, 2, 0, 0), Colour(1));              // Í on blue
  // The ninth pixel column must repeat the eighth, or horizontal lines would show a gap between
  // cells.
  EXPECT_EQ(shot.Cell(5, 2, 8, 7), shot.Cell(5, 2, 7, 7));  // line graphics join up
  EXPECT_EQ(shot.Cell(7, 2, 4, 8), Colour(7));              // FFh on grey
  EXPECT_EQ(shot.Cell(40, 10, 4, 8), Colour(7));            // the pointer inverts black on grey
  EXPECT_EQ(shot.Cell(41, 10, 4, 8), Colour(0));
}

TEST(MachineProbe, ShotAndVgaDumpOfAPicture) {
  test::ScratchDir dir;
  test::RunResult run = RunProbe(dir, "'g' shot g.png vga v.bin 't' screen s.txt");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Png shot = ReadPng(dir / "g.png");
  ASSERT_EQ(shot.width, 320u);
  ASSERT_EQ(shot.height, 200u);
  EXPECT_EQ(shot.At(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(shot.At(319, 199), (Rgb{0, 0, 255}));
  EXPECT_EQ(shot.At(160, 100), (Rgb{0, platform::Dac6To8(42), 0}));
  std::string vga = dir.Read("v.bin");
  // 320 * 200 pixel bytes, then 256 palette entries of 3 bytes: 64000 + 768.
  ASSERT_EQ(vga.size(), 64768u);
  EXPECT_EQ(vga[0], 1);
  EXPECT_EQ(vga[100 * 320 + 160], 3);
  // Palette entries 1 to 3, skipping entry 0, in 6-bit values: red, blue, and green at 2Ah = 42,
  // the colour of the middle pixel above. The explicit length keeps the zero bytes in the string.
  EXPECT_EQ(vga.substr(64000 + 3, 9), std::string("\x3F\0\0\0\0\x3F\0\x2A\0", 9));
  EXPECT_EQ(test::ScreenLines(dir.Read("s.txt"))[0].substr(0, 7), "Console");
}

TEST(MachineProbe, MonochromeAdapterShowsItsOwnMemory) {
  test::ScratchDir dir;
  test::RunResult run = RunProbe(dir, "screen s.txt shot m.png", {"--adapter=mono"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(test::ScreenLines(dir.Read("s.txt"))[1].substr(0, 1), "D");
  Png shot = ReadPng(dir / "m.png");
  ASSERT_EQ(shot.width, 720u);
  EXPECT_EQ(shot.Cell(1, 1, 0, 0), Colour(0));   // 1Eh: bright on black, no blue
  EXPECT_EQ(shot.Cell(7, 2, 4, 8), Colour(7));   // 70h: inverse
  EXPECT_EQ(shot.Cell(8, 2, 4, 15), Colour(7));  // 01h: underlined
  EXPECT_EQ(shot.Cell(8, 2, 4, 14), Colour(0));
}

TEST(MachineProbe, ScriptErrorsStopBeforeTheStart) {
  test::ScratchDir dir;
  test::RunResult run = RunProbe(dir, "Enter\n'a' # fine\n  Entr screen s.txt\n");
  EXPECT_EQ(run.exit_code, 2);
  // The whole script is parsed first, so even the valid keys before the bad token are not played.
  // The line number counts from 1.
  EXPECT_EQ(run.err, "machine_probe: script.txt:3: unknown token 'Entr'\n");
  EXPECT_FALSE(dir.Exists("s.txt"));
}

TEST(MachineProbe, ADumpThatCannotBeWrittenEndsTheRunWithAnError) {
  test::ScratchDir dir;
  dir.Write("taken/file", "");  // "taken" is a folder, so no dump can be written there
  // Unlike a bad token, this fails only while the script runs; the steps after the failed dump are
  // dropped, so s.txt never appears.
  test::RunResult run = RunProbe(dir, "'a' screen taken 'b' screen s.txt");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "zara10: script.txt:1: cannot write taken: Is a directory\n");
  EXPECT_FALSE(dir.Exists("s.txt"));
}

}  // namespace
