// Build-time generator: turns a PSF console font whose glyphs are in code
// page order into a C++ table of 256 8x16 glyphs, with the Hungarian letters
// of the reader's code page (platform/hungarian_letters.h) in their places,
// their glyphs found through a second font's Unicode table.
//
//   psf_to_cpp OUT.cpp BASE.psf.gz EXTRA.psf.gz
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/hungarian_letters.h"

namespace {

constexpr int kGlyphRows = 16;
constexpr int kCodes = 256;

struct PsfFont {
  int glyph_count = 0;
  int bytes_per_glyph = 0;
  std::vector<uint8_t> glyphs;
  std::map<uint32_t, int> glyph_of;  // Unicode -> glyph index
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "psf_to_cpp: %s\n", message.c_str());
  std::exit(1);
}

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) Fail("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t buffer[8192];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool failed = n < 0;
  gzclose(file);
  if (failed) Fail("cannot read " + path);
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// PSF1: 16-bit little-endian code points per glyph, FFFEh starts a sequence
// (skipped here), FFFFh ends the glyph's entry.
void ReadPsf1Table(const std::vector<uint8_t>& d, size_t at, PsfFont& font) {
  bool in_sequence = false;
  for (int glyph = 0; glyph < font.glyph_count && at + 1 < d.size(); at += 2) {
    uint32_t u = d[at] | d[at + 1] << 8;
    if (u == 0xFFFF) {
      ++glyph, in_sequence = false;
    } else if (u == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      font.glyph_of.emplace(u, glyph);
    }
  }
}

// PSF2: UTF-8 per glyph, FEh starts a sequence, FFh ends the entry.
void ReadPsf2Table(const std::vector<uint8_t>& d, size_t at, PsfFont& font) {
  bool in_sequence = false;
  for (int glyph = 0; glyph < font.glyph_count && at < d.size();) {
    uint8_t b = d[at];
    if (b == 0xFF) {
      ++glyph, ++at, in_sequence = false;
      continue;
    }
    if (b == 0xFE) {
      in_sequence = true, ++at;
      continue;
    }
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t u = extra == 0 ? b : b & (0x3F >> extra);
    ++at;
    for (int i = 0; i < extra && at < d.size(); ++i) u = (u << 6) | (d[at++] & 0x3F);
    if (!in_sequence) font.glyph_of.emplace(u, glyph);
  }
}

PsfFont ReadPsf(const std::string& path) {
  std::vector<uint8_t> d = ReadGzip(path);
  PsfFont font;
  size_t header = 0;
  bool has_table = false;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    font.glyph_count = (d[2] & 0x01) ? 512 : 256;
    has_table = (d[2] & 0x06) != 0;
    font.bytes_per_glyph = d[3];
    header = 4;
    if (font.bytes_per_glyph != kGlyphRows) Fail(path + ": glyphs are not 8x16");
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
    psf2 = true;
    header = Le32(d, 8);
    has_table = Le32(d, 12) & 1;
    font.glyph_count = static_cast<int>(Le32(d, 16));
    font.bytes_per_glyph = static_cast<int>(Le32(d, 20));
    if (Le32(d, 24) != kGlyphRows || Le32(d, 28) != 8) Fail(path + ": glyphs are not 8x16");
  } else {
    Fail(path + ": not a PSF font");
  }
  size_t glyph_bytes = static_cast<size_t>(font.glyph_count) * font.bytes_per_glyph;
  if (font.glyph_count < kCodes || d.size() < header + glyph_bytes) Fail(path + ": truncated");
  font.glyphs.assign(d.begin() + header, d.begin() + header + glyph_bytes);
  if (has_table) {
    if (psf2) {
      ReadPsf2Table(d, header + glyph_bytes, font);
    } else {
      ReadPsf1Table(d, header + glyph_bytes, font);
    }
  }
  return font;
}

void WriteTable(const std::string& path, const std::vector<uint8_t>& table,
                const std::string& sources) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) Fail("cannot write " + path);
  std::fprintf(out, "// Generated at build time from %s. Do not edit.\n", sources.c_str());
  std::fprintf(out, "#include <cstdint>\n\nnamespace platform {\n\n");
  std::fprintf(out, "extern const uint8_t kVgaFont[256][16];\n");
  std::fprintf(out, "const uint8_t kVgaFont[256][16] = {\n");
  for (int code = 0; code < kCodes; ++code) {
    std::fprintf(out, "    {");
    for (int row = 0; row < kGlyphRows; ++row) {
      std::fprintf(out, "0x%02X%s", table[code * kGlyphRows + row],
                   row + 1 < kGlyphRows ? ", " : "");
    }
    std::fprintf(out, "},  // %02Xh\n", code);
  }
  std::fprintf(out, "};\n\n}  // namespace platform\n");
  if (std::fclose(out) != 0) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: psf_to_cpp OUT.cpp BASE.psf.gz EXTRA.psf.gz");
  PsfFont base = ReadPsf(argv[2]);
  PsfFont extra = ReadPsf(argv[3]);
  std::vector<uint8_t> table(base.glyphs.begin(), base.glyphs.begin() + kCodes * kGlyphRows);
  for (const platform::HungarianLetter& letter : platform::kHungarianLetters) {
    auto found = extra.glyph_of.find(static_cast<uint32_t>(letter.unicode));
    if (found == extra.glyph_of.end()) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(letter.unicode));
      Fail(std::string("no glyph for ") + code + " in " + argv[3]);
    }
    const uint8_t* glyph =
        &extra.glyphs[static_cast<size_t>(found->second) * extra.bytes_per_glyph];
    std::copy(glyph, glyph + kGlyphRows, &table[letter.code * kGlyphRows]);
  }
  WriteTable(argv[1], table, std::string(argv[2]) + " and " + argv[3]);
  return 0;
}
