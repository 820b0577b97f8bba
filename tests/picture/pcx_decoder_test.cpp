/*
 * Checks the picture decoder on hand-made files, then against a slow byte-by-byte model on random
 * ones. A file passes through as a 128-byte header, run-coded pixels read in chunks of 4,096
 * bytes, and whatever is left after row 200, whose last 768 bytes become the palette. Column, row
 * and an open run carry over from one chunk to the next, which is where several cases aim. The
 * later tests call the parts directly: one chunk into a guarded decoder, the grey and fade
 * arithmetic, and the palette tail fed in pieces.
 */
#include "picture/pcx_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "picture/pcx_fixture.h"

namespace {

using test::Bytes;
using test::PcxHeader;

// Literal pixels 1..100 over and over: none of them is a count.
std::string Literals(size_t count) {
  std::string out;
  // Pixel n is 1 + n % 100, which the probes below repeat: 3,966 gives 67.
  for (size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(1 + i % 100));
  return out;
}

std::string RowsOf(uint8_t value, int rows) {
  return test::EncodeRows(std::vector<uint8_t>(320 * rows, value), 320);
}

std::string DiagonalPalette() {
  return test::PaletteBlock(test::DiagonalColour);
}

// Offsets are 0-based, row * 320 + column: 323 is the fourth pixel of the second row.
struct Probe {
  uint32_t offset;  // into mode-13h memory
  uint8_t value;
};

struct DecodeCase {
  const char* name;
  std::string file;
  bool decodes = true;
  uint16_t rows_drawn = 0;
  std::vector<Probe> probes;
  bool has_palette = false;
  // Palette check: entry, (r, g, b); empty = not checked.
  std::vector<std::pair<int, std::vector<uint8_t>>> entries;
};

using Entries = std::vector<std::pair<int, std::vector<uint8_t>>>;

DecodeCase Drawn(const char* name, std::string file, uint16_t rows, std::vector<Probe> probes,
                 Entries entries = {}) {
  // A palette is expected exactly when entries are given, so a case whose file goes on after row
  // 200 must list some.
  bool has_palette = !entries.empty();
  return {name, std::move(file), true, rows, std::move(probes), has_palette, std::move(entries)};
}

std::vector<DecodeCase> Cases() {
  // The header is EEh throughout: drawn or read as counts, it would show.
  const std::string one_chunk =  // 4,096 bytes: 3,960 literals and four runs of 50, 13 rows
      PcxHeader(320) + Literals(3960) + Bytes({0xF2, 0x4D, 0xF2, 0x4D, 0xF2, 0x4D, 0xF2, 0x4D});
  // Values up to 99 stay single pixels, so marker and palette add 769 pixels to the 3,200: 3,969
  // in all fill 12 rows, and the 129 left over do not complete a thirteenth.
  const std::string ten_rows_then_palette =  // palette bytes all below C0h
      PcxHeader(320) + RowsOf(5, 10) + test::PaletteBlock([](int i, uint8_t rgb[3]) {
        rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(i % 100);
      });
  const Entries diagonal = {{0, {0, 255, 0}}, {200, {200, 55, 100}}, {255, {255, 0, 127}}};
  // In the count-byte case 128 + 3,967 bytes put C5h last in the first chunk; five 2Ah, one 7 and
  // 187 eights then bring 3,967 pixels to 4,160, exactly 13 rows. In the short remainder the 300
  // bytes go to the end of the palette, from byte 768 - 300 = 468, which is entry 156.
  return {
      Drawn("C0h is one pixel", PcxHeader(4) + Bytes({0xC0, 5, 6, 7}), 1,
            {{0, 192}, {1, 5}, {3, 7}, {4, 0}}),
      Drawn("C1h is a run of one", PcxHeader(4) + Bytes({0xC1, 9, 10, 11, 12}), 1,
            {{0, 9}, {1, 10}, {2, 11}, {3, 12}}),
      // Byte 4,096 of the file, the last of the first chunk, is a count; its
      // value is the first byte of the second chunk.
      Drawn("count byte ends a chunk",
            PcxHeader(320) + Literals(3967) + Bytes({0xC5, 0x2A, 7}) + std::string(187, '\x08'), 13,
            {{3966, 1 + 3966 % 100}, {3967, 0x2A}, {3971, 0x2A}, {3972, 7}, {3973, 8}}),
      Drawn("run goes on across the row end",
            PcxHeader(320) + std::string(318, '\x01') + Bytes({0xC5, 0x33, 0x44}) +
                std::string(316, '\x01'),
            2, {{317, 1}, {318, 0x33}, {319, 0x33}, {320, 0x33}, {322, 0x33}, {323, 0x44}}),
      Drawn("short lines leave the rest of the row 0",
            PcxHeader(4) + Bytes({1, 2, 3, 4, 5, 6, 7, 8, 0xC3, 9}), 2,
            {{0, 1}, {3, 4}, {4, 0}, {319, 0}, {320, 5}, {323, 8}, {324, 0}, {640, 0}}),
      Drawn("pixels beyond column 320 are dropped",
            PcxHeader(322) + RowsOf(1, 1) + Bytes({2, 3}) + RowsOf(4, 1) + Bytes({5, 6}), 2,
            {{319, 1}, {320, 4}, {639, 4}, {640, 0}}),
      Drawn("line length 0 ends a row at every byte", PcxHeader(0) + Bytes({1, 0xC2, 2, 3}), 5,
            {{0, 1}, {320, 0}, {640, 2}, {960, 2}, {1280, 3}}),
      Drawn("file of 4,096 bytes is one chunk", one_chunk, 13,
            {{0, 1}, {3959, 1 + 3959 % 100}, {3960, 0x4D}, {4159, 0x4D}}),
      Drawn("only the first chunk has a header", one_chunk + RowsOf(9, 1), 14,
            {{4159, 0x4D}, {4160, 9}, {4479, 9}}),
      // Marker and palette are drawn as pixels: 769 of them make two more
      // rows; nothing remains, so there is no palette.
      Drawn("fewer than 200 rows: the palette is drawn", ten_rows_then_palette, 12,
            {{3199, 5}, {3200, 0x0C}, {3201, 0}, {3204, 1}}),
      Drawn("standard picture", test::DiagonalPicture(), 200,
            {{0, 0}, {8, 1}, {320, 1}, {63999, (39 + 199) % 256}}, diagonal),
      Drawn(
          "short remainder: missing entries black",
          PcxHeader(320) + RowsOf(1, 200) + std::string(300, '\x11'), 200, {{63999, 1}},
          {{0, {0, 0, 0}}, {155, {0, 0, 0}}, {156, {0x11, 0x11, 0x11}}, {255, {0x11, 0x11, 0x11}}}),
      Drawn("long remainder: the last 768 bytes",
            PcxHeader(320) + RowsOf(1, 200) + std::string(5000, '\xFF') + DiagonalPalette(), 200,
            {{63999, 1}}, diagonal),
      // Row 200 ends ten copies into a run of 63: decoding stops there.
      Drawn("stops inside a run at row 200",
            PcxHeader(320) + RowsOf(1, 199) + std::string(310, '\x02') + Bytes({0xFF, 0x22}) +
                DiagonalPalette(),
            200, {{63989, 2}, {63990, 0x22}, {63999, 0x22}}, diagonal),
      Drawn("header only", PcxHeader(320), 0, {{0, 0}}),
      DecodeCase{"shorter than the header", std::string(127, '\x0A'), false, 0, {}, false, {}},
  };
}

TEST(PcxDecoder, DecodesAsTheReaderDoes) {
  // One picture serves all the cases, so a decode must also clear what the last one left: "header
  // only" expects 0 at offset 0 right after a picture that put 1 there.
  auto picture = std::make_unique<PcxPicture>();
  for (const DecodeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    bool decoded =
        DecodePcxFile(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), *picture);
    ASSERT_EQ(decoded, c.decodes);
    if (!decoded) continue;
    EXPECT_EQ(picture->RowsDrawn, c.rows_drawn);
    for (const Probe& probe : c.probes) {
      EXPECT_EQ(picture->Pixels[probe.offset], probe.value) << "at offset " << probe.offset;
    }
    EXPECT_EQ(picture->HasPalette, c.has_palette);
    for (const auto& [entry, rgb] : c.entries) {
      EXPECT_EQ(
          std::vector<uint8_t>(picture->Palette + entry * 3, picture->Palette + entry * 3 + 3), rgb)
          << "entry " << entry;
    }
  }
}

TEST(PcxDecoder, StandardPictureGivesEveryPixel) {
  auto picture = std::make_unique<PcxPicture>();
  std::string file = test::DiagonalPicture();
  ASSERT_TRUE(DecodePcxFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), *picture));
  EXPECT_EQ(std::vector<uint8_t>(picture->Pixels, picture->Pixels + ScreenBytes),
            test::DiagonalPixels());
}

// The viewer's algorithm read literally, one byte per step, for comparison
// with the decoder, which takes plain pixels and whole runs in strides.
struct Reference {
  std::vector<uint8_t> screen = std::vector<uint8_t>(ScreenBytes, 0);
  int rows_drawn = 0;
  std::string remainder;

  explicit Reference(const std::string& file) {
    uint8_t row_buffer[320] = {};
    uint32_t line_length = 0, column = 1, run = 0, row = 1;
    size_t read = 0, length = 0, position = 0;
    const char* chunk = file.data();
    while (read < file.size() && row <= 200) {
      chunk = file.data() + read;
      length = std::min<size_t>(4096, file.size() - read);
      read += length;
      position = 0;
      // True for the first chunk only, even when that is a whole file of 4,096 bytes. The file
      // must have its full header, or position would start beyond length.
      if (read <= 4096) {
        position = 128;
        line_length = uint8_t(file[66]) | uint8_t(file[67]) << 8;
      }
      while (position < length && row <= 200) {
        uint8_t byte = uint8_t(chunk[position++]);
        if (run > 0) {
          if (column <= 320) row_buffer[column - 1] = byte;
          ++column;
          // Stepping back reads the same value again until the run is used up: C3h, 9 reads the 9
          // three times. While a run is open, even a byte above C0h is a pixel.
          if (--run > 0) --position;
        } else if (byte > 192) {
          run = byte - 192;
        } else {
          if (column <= 320) row_buffer[column - 1] = byte;
          ++column;
        }
        // Tested after a count byte too. With line length 0 the bytes 1, C2h, 2, 3 end five rows:
        // the 1, a blank one at the count, two 2s and the 3.
        if (column > line_length) {
          std::copy(row_buffer, row_buffer + 320, screen.begin() + (row - 1) * 320);
          ++row;
          column = 1;
          // Matters when the line length is 0: a row ended by a count byte has no pixel of its own
          // and would repeat the row before.
          std::fill(row_buffer, row_buffer + 320, 0);
        }
      }
    }
    rows_drawn = static_cast<int>(row - 1);
    // A run cut off by row 200 has stepped back onto its value, so that byte opens the remainder.
    // With fewer than 200 rows the file is used up and this is empty.
    remainder = std::string(chunk + position, length - position) + file.substr(read);
  }
};

// Random pictures, biased towards runs, escapes and odd line lengths.
TEST(PcxDecoder, AgreesWithTheLiteralAlgorithmOnRandomFiles) {
  // The fixed seed makes the same 300 files each time, so a trial number is enough to find a
  // failing one.
  std::mt19937 random(20261222);
  auto picture = std::make_unique<PcxPicture>();
  for (int trial = 0; trial < 300; ++trial) {
    const uint16_t line_lengths[] = {0, 1, 7, 319, 320, 321, 400, 65535};
    uint16_t line_length = trial % 3 == 0 ? uint16_t(random() % 700)
                                          : line_lengths[random() % std::size(line_lengths)];
    std::string file = PcxHeader(line_length);
    size_t size = random() % 3 == 0 ? random() % 9000 : random() % 80000;
    int count_share = 1 + random() % 8;  // in eighths
    for (size_t i = 0; i < size; ++i) {
      bool count = int(random() % 8) < count_share;
      // C1h to FFh, or 0 to C0h. A count that lands right after another count becomes the value of
      // its run.
      file.push_back(char(count ? 0xC1 + random() % 63 : random() % 0xC1));
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    Reference reference(file);
    ASSERT_TRUE(
        DecodePcxFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), *picture));
    ASSERT_EQ(picture->RowsDrawn, reference.rows_drawn);
    ASSERT_TRUE(std::equal(reference.screen.begin(), reference.screen.end(), picture->Pixels));
    ASSERT_EQ(picture->HasPalette, !reference.remainder.empty());
    std::string tail = reference.remainder.substr(
        reference.remainder.size() - std::min<size_t>(768, reference.remainder.size()));
    // A remainder of fewer than 768 bytes lies at the end of the palette, so the comparison starts
    // 768 - tail.size() bytes in.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(picture->Palette) + 768 - tail.size(),
                          tail.size()),
              tail);
  }
}

// The row buffer holds 320 pixels; the bytes behind it must stay as they
// are whatever the line length says.
TEST(PcxDecoder, WideLinesNeverWritePastTheRowBuffer) {
  // The guard lies behind the decoder and is filled with 5Ah, which differs from the 07h and 09h
  // pixels, so a stray one would show.
  struct Guarded {
    PcxDecoder decoder;
    uint8_t guard[4096];
  };
  auto guarded = std::make_unique<Guarded>();
  std::memset(guarded->guard, 0x5A, sizeof guarded->guard);
  std::vector<uint8_t> screen(ScreenBytes);
  StartPcxDecoder(guarded->decoder, screen.data());
  std::string file = PcxHeader(2000) + std::string(1500, '\x07') + Bytes({0xFF, 0x09, 0xFF, 0x09});
  DecodePcxChunk(guarded->decoder, reinterpret_cast<const uint8_t*>(file.data()),
                 static_cast<uint16_t>(file.size()));
  // 1,500 literals and two runs of 63 are counted although the buffer ends at 320; 1,626 stays
  // below 2,000, so the row is still open.
  EXPECT_EQ(guarded->decoder.Column, 1u + 1500 + 126);
  for (uint8_t byte : guarded->guard) ASSERT_EQ(byte, 0x5A);
}

TEST(PaletteArithmetic, GreyAndFadeValues) {
  // 61 / 3 rounds down to 20, 62 / 3 up to 21.
  EXPECT_EQ(GreyOf(10, 20, 31), 20);
  EXPECT_EQ(GreyOf(10, 20, 32), 21);
  EXPECT_EQ(GreyOf(255, 255, 255), 255);
  struct Fade {
    uint8_t component, step, dac;
  };
  // For 255 at step 8, 127.5 rounds to 128, and 128 div 4 = 32.
  for (Fade f : {Fade{255, 1, 4}, Fade{255, 8, 32}, Fade{255, 15, 59}, Fade{255, 16, 63},
                 Fade{255, 0, 0}, Fade{128, 16, 32}}) {
    EXPECT_EQ(FadeComponent(f.component, f.step), f.dac)
        << int(f.component) << " at step " << int(f.step);
  }
  for (uint8_t c = 0; c <= 3; ++c) {
    for (uint8_t step = 0; step <= 16; ++step) EXPECT_EQ(FadeComponent(c, step), 0);
  }
}

// The integer forms stand for rounding real numbers; they must agree for
// every input they can get.
TEST(PaletteArithmetic, IntegerFormsEqualTheRoundedRealOnes) {
  for (int sum = 0; sum <= 3 * 255; ++sum) {
    int r = std::min(sum, 255), g = std::min(sum - r, 255), b = sum - r - g;
    ASSERT_EQ(GreyOf(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)),
              static_cast<int>(std::floor(sum / 3.0 + 0.5)))
        << sum;
  }
  for (int p = 0; p <= 255; ++p) {
    for (int s = 0; s <= 16; ++s) {
      // Rounding comes before the division by 4: a single integer division of 255 * 8 by 64 would
      // give 31, not 32.
      int rounded = static_cast<int>(std::floor(p * s / 16.0 + 0.5));
      ASSERT_EQ(FadeComponent(static_cast<uint8_t>(p), static_cast<uint8_t>(s)), rounded / 4)
          << p << " at step " << s;
    }
  }
}

TEST(PaletteTail, KeepsTheLastBytesOfManyPieces) {
  PaletteTail tail;
  std::string all;
  // The first piece is empty and the 40 together hold 960 bytes, so the tail fills up and then
  // gives up its oldest 192, while RemainderLength goes on counting.
  for (int piece = 0; piece < 40; ++piece) {
    std::string bytes(piece * 7 % 50, static_cast<char>(piece));
    AppendToTail(tail, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    all += bytes;
    std::string expected = all.substr(all.size() - std::min<size_t>(all.size(), 768));
    ASSERT_EQ(tail.RemainderLength, all.size());
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(tail.Bytes), tail.Kept), expected);
  }
}

}  // namespace
