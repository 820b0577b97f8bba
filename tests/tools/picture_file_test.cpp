// The tools' bounded picture reading gives what the reader's decoder gives
// over the whole file, from a file (the palette reached by seeking) and
// from a pipe (streamed), for the remainders that matter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "picture/pcx_decoder.h"
#include "picture/pcx_fixture.h"
#include "picture_file.h"
#include "support/harness.h"

namespace {

// One row is five runs of 63 pixels and one of 5: FFh and C5h carry the counts 63 and 5 in their
// low six bits, and 5 * 63 + 5 = 320. Each row takes 12 bytes.
std::string Rows(int rows) {
  std::string data;
  for (int row = 0; row < rows; ++row)
    data += std::string("\xFF\x11\xFF\x22\xFF\x33\xFF\x44\xFF\x55\xC5\x66");
  return data;
}

// The first and last bytes differ from the rest, so a palette read from one byte too early or too
// late does not compare equal.
std::string Palette(char value) {
  std::string palette(768, value);
  palette[0] = 1, palette[767] = 2;
  return palette;
}

struct Fixture {
  const char* name;
  std::string bytes;
};

// Compares the whole arrays, not just the rows drawn, so pixels the data did not reach must agree
// as well.
void ExpectSame(const PcxPicture& got, const PcxPicture& want, const char* name) {
  EXPECT_EQ(std::memcmp(got.Pixels, want.Pixels, sizeof want.Pixels), 0) << name;
  EXPECT_EQ(std::memcmp(got.Palette, want.Palette, sizeof want.Palette), 0) << name;
  EXPECT_EQ(got.HasPalette, want.HasPalette) << name;
  EXPECT_EQ(got.RowsDrawn, want.RowsDrawn) << name;
}

TEST(PictureFile, BoundedReadingGivesTheReadersPicture) {
  const std::string header = test::PcxHeader(320);
  // The cases vary what lies behind the pixel rows: a full palette, 9000 further bytes, too little
  // for a palette, or nothing. With 150 rows the 0Ch and the palette stand where row 151 would
  // begin. The one-chunk case makes a file of exactly 4096 bytes.
  const Fixture fixtures[] = {
      {"standard", header + Rows(200) + "\x0C" + Palette(0x40)},
      {"data after the palette",
       header + Rows(200) + "\x0C" + Palette(0x40) + std::string(9000, 'x')},
      {"300 rows", header + Rows(300) + Palette(0x20)},
      {"a short remainder", header + Rows(200) + "\x0C" + std::string(100, '\x30')},
      {"no remainder", header + Rows(200)},
      {"fewer rows", header + Rows(150) + "\x0C" + Palette(0x40)},
      {"exactly one chunk", header + std::string(4096 - 128, '\x07')},
      {"only the header", header},
  };
  test::ScratchDir dir;
  for (const Fixture& f : fixtures) {
    auto want = std::make_unique<PcxPicture>();
    // The expected picture comes from the decoder given all bytes at once; the bounded reading is
    // judged only against that.
    ASSERT_TRUE(
        DecodePcxFile(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), *want));
    dir.Write("p.pcx", f.bytes);
    int file = open((dir / "p.pcx").c_str(), O_RDONLY);
    auto got = std::make_unique<PcxPicture>();
    std::string head, error;
    bool too_short = false;
    ASSERT_TRUE(tool::DecodePcxFd(file, *got, head, too_short, error)) << f.name << error;
    close(file);
    ExpectSame(*got, *want, f.name);
    EXPECT_EQ(head, f.bytes.substr(0, 128)) << f.name;

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // A write larger than the pipe can hold waits for a reader, so it runs beside the decoder.
    // Closing the write end is what gives the decoder its end of file.
    std::thread writer([&] {
      (void)!write(ends[1], f.bytes.data(), f.bytes.size());
      close(ends[1]);
    });
    auto streamed = std::make_unique<PcxPicture>();
    ASSERT_TRUE(tool::DecodePcxFd(ends[0], *streamed, head, too_short, error)) << f.name;
    // Joined before the read end is closed, because writing to a pipe with no reader raises
    // SIGPIPE.
    writer.join();
    close(ends[0]);
    ExpectSame(*streamed, *want, f.name);
  }
}

TEST(PictureFile, AFileShorterThanTheHeaderIsNoPicture) {
  test::ScratchDir dir;
  // One byte less than the header of 128. too_short must be set, so that the caller can tell this
  // from other failures.
  dir.Write("short.pcx", std::string(127, '\x0A'));
  int file = open((dir / "short.pcx").c_str(), O_RDONLY);
  auto got = std::make_unique<PcxPicture>();
  std::string head, error;
  bool too_short = false;
  EXPECT_FALSE(tool::DecodePcxFd(file, *got, head, too_short, error));
  EXPECT_TRUE(too_short);
  close(file);
}

}  // namespace
