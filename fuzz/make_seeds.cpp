// Writes the seed corpus of every fuzz target: the edge cases of each file
// format, small files of each kind, and the sample issue's own texts.
//   make_seeds OUTPUT_DIR [SAMPLE_ARTICLES_DIR]
// OUTPUT_DIR/<target>/ receives the seeds of fuzz target <target>.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "article_text.h"
#include "common/state.h"
#include "platform/codepage.h"
#include "shell/settings.h"
#include "support/noise.h"
#include "viewer/scramble.h"

namespace {

// Set once, in main, before the first seed is written: Seed builds every path from it.
std::string output;

// A folder that exists already is accepted, because Seed calls this for every file and a corpus
// may be written again in place. Only the last part of the path is created, so its parent must
// exist.
void Make(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// A seed with the same target and name is replaced. The result of fclose counts too, since
// buffered bytes may reach the disk only then, and a full disk would otherwise leave a short seed
// unnoticed.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  Make(output + "/" + target);
  std::string path = output + "/" + target + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// A file that can't be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

using test::Noise;

// Low byte first: 0x10039 becomes 39 00 01 00.
std::string Le32(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  return bytes;
}

// The bytes come from the program's own globals, so DisplayScheme has to be set before
// ApplyDefaultScheme and the globals read after it. The order of the appended bytes is the order
// in the file. The globals keep the scheme of the last call.
std::string SettingsOf(uint8_t scheme, uint8_t pictures) {
  DisplayScheme = scheme;
  ApplyDefaultScheme();
  std::string bytes(reinterpret_cast<const char*>(AttrTable), AttrTableSize);
  bytes += static_cast<char>(scheme);
  bytes += static_cast<char>(HighlightMask);
  bytes += static_cast<char>(MenuAlign);
  bytes += static_cast<char>(BackdropKind);
  bytes += static_cast<char>(pictures);
  return bytes;
}

void SettingsSeeds() {
  std::string colour = SettingsOf(0, 1), mono = SettingsOf(1, 0);
  Seed("settings", "colour", colour);
  Seed("settings", "mono", mono);
  Seed("settings", "longer", mono + "tail");
  for (size_t size : {0, 1, 49, 262, 263, 265, 266}) {
    Seed("settings", "short-" + std::to_string(size), colour.substr(0, size));
  }
  Seed("settings", "noise", Noise(267, 1));
  // The first 262 bytes are kept and five others follow, 267 in all, the same length as the noise
  // seed.
  Seed("settings", "odd-options", colour.substr(0, 262) + "\x02\xFF\x07\x09\x02");
}

// Five bytes, the index and then the line, as bookmarks_fuzz.cpp reads them; ten slots make the 50
// bytes of the file.
std::string Slot(uint8_t index, uint32_t line) {
  return std::string(1, static_cast<char>(index)) + Le32(line);
}

void BookmarkSeeds() {
  std::string slots;
  const uint8_t indexes[] = {51, 0, 100, 101, 255, 1, 67, 2, 87, 200};
  const uint32_t lines[] = {120, 0xFFFFFFFB, 0, 32767, 0x7FFFFFFF, 1, 0x10039, 65535, 32768, 5};
  for (int i = 0; i < 10; ++i) slots += Slot(indexes[i], lines[i]);
  Seed("bookmarks", "edges", slots);
  Seed("bookmarks", "empty-slots", std::string(50, '\0'));
  // The target expects the ten extra bytes to be ignored here, but every slot to be empty for the
  // 49-byte file below.
  Seed("bookmarks", "longer", slots + std::string(10, 'x'));
  Seed("bookmarks", "short-49", slots.substr(0, 49));
  Seed("bookmarks", "short-0", "");
  Seed("bookmarks", "noise", Noise(50, 2));
}

// Stored bytes of a shown line, as an article file holds it.
std::string Stored(const std::string& shown) {
  std::string stored;
  // Backwards, because the loader reverses each stored line: "Egy" is stored as the codes of y, g
  // and E.
  for (size_t i = shown.size(); i-- > 0;) {
    auto code = ScrambleCode(static_cast<uint8_t>(shown[i]));
    // A character without a code still takes one byte, a plain x, so the stored line keeps its
    // length.
    stored.push_back(static_cast<char>(code ? *code : 'x'));
  }
  return stored;
}

// An article file: a seed of the article target, which loads it as the
// viewer does, and of the markup target, which exports it.
void ArticleSeed(const std::string& name, const std::string& bytes) {
  Seed("article", name, bytes);
  Seed("markup", name, bytes);
}

void ArticleSeeds(const std::vector<std::string>& packed) {
  ArticleSeed("markup-characters", Stored("<a href=\"x\">&amp;</a> \x01\x1F\x7F\xFF") + "\r\n");
  ArticleSeed("empty", "");
  ArticleSeed("two-lines", Stored("Egy") + "\r\n" + Stored("Kett\x93") + "\r\n");
  // The second line is ended by the end of the file alone.
  ArticleSeed("no-last-end", Stored("Egy") + "\r\n" + Stored("Kett\x93"));
  // The target's model stops at Ctrl-Z, so only the first line may be loaded.
  ArticleSeed("ctrl-z", Stored("Egy") + "\r\n\x1A" + Stored("rejtve") + "\r\n");
  // The LF between the two words ends no line. After them the first CR ends the line, CR LF ends
  // an empty one, and the last LF is left as the only byte of a third.
  ArticleSeed("lone-lf", Stored("ab") + "\n" + Stored("cd") + "\r\r\n\n");
  ArticleSeed("cr-only", "\r\r\r");
  ArticleSeed("line-100", Noise(100, 3) + "\r\n");
  // A line keeps 255 stored bytes, so 45 of these are dropped, and the next line must still begin
  // after the CR LF.
  ArticleSeed("line-300", std::string(300, 'a') + "\r\n" + Stored("next") + "\r\n");
  // The length is given because a plain literal would end at the 0 byte.
  ArticleSeed("byte-0", std::string("a\0b", 3) + "\r\n");
  ArticleSeed("noise", Noise(512, 4));
  // One line past what the line count holds.
  ArticleSeed("lines-32768", std::string(32768, '\r'));
  for (size_t i = 0; i < packed.size(); ++i) ArticleSeed("sample-" + std::to_string(i), packed[i]);
}

// The article model's input: the shown lines of an article in code-page
// bytes, one a line, each ended by LF.
void ModelSeeds(const std::vector<std::string>& packed) {
  Seed("article_model", "empty", "");
  Seed("article_model", "blanks", std::string(" \0 \n\n   \n", 9));
  Seed("article_model", "rules-and-heading",
       std::string(80, '-') + "\n  A MEN\x9AK\n" + std::string(80, '\xCD') + "\n* * *\n");
  // The literals are broken after \xA2 and \x82 because the d that follows is a hex digit and
  // would be taken into the escape.
  Seed("article_model", "lists",
       "  - egy hossz\xA3 elem, amely\n    folytat\xA2"
       "dik\n  - kett\x93\n1. a\n2) b\n"
       "a) c\nb) d\n- p\xA0rbesz\x82"
       "d\n");
  Seed("article_model", "columns-and-box",
       "  AB      cd\n  EFG     hi\n          jk\n\xC9\xCD\xCD\xBB\n\xBA x\xBA\n");
  // The hyphen ends a word, then stands alone after a space at a line's end, then opens a line.
  Seed("article_model", "hyphens", std::string(74, 'a') + " Sz\x81rke-\nhegyek -\n- b\n");
  Seed("article_model", "long-lines", std::string(300, 'x') + "\n" + std::string(200, ' ') + "y\n");
  for (size_t i = 0; i < packed.size(); ++i) {
    // The model takes shown lines, not stored ones, so the article is unpacked to UTF-8 first and
    // each line then turned back into code-page bytes.
    std::string lines, text = tool::UnpackArticle(packed[i]);
    for (std::string_view line : tool::SplitTextLines(text)) {
      std::string bytes;
      platform::Utf8ToCodePage(line, bytes);
      lines += bytes + "\n";
    }
    Seed("article_model", "sample-" + std::to_string(i), lines);
  }
}

void ScriptSeeds() {
  Seed("script", "readme",
       "'S' 'N'        # the start-up questions: colour scheme, no pictures\n"
       "screen menu.txt attrs menu-attrs.txt shot menu.png\n"
       "Down Enter     # the second entry of the top menu\n"
       "screen sub.txt\n"
       "Esc Esc        # back, and out\n");
  Seed("script", "keys",
       "Enter Esc Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del\n"
       "F1 F10 Ctrl-F1 Ctrl-F10 Alt-F1 Alt-F10 key:0 key:255 key:0:83 key:13:28\n");
  Seed("script", "joined", "Enter+Space Down+Down+Enter 'ab'+Enter 'it''s' 'Sz\xC3\xADnes'\n");
  // 80 25 is the last cell of the text screen, and 65535 the largest 16-bit number.
  Seed("script", "mouse", "click 1 1 rclick 80 25 hold 10 3 65535 move 40 12\n");
  Seed("script", "dumps", "vga 'a b.vga' quit Enter\n");
  Seed("script", "errors",
       "Entr\nclick 81 1\nhold 1 1 0\nkey:256\n'unterminated\n'\xE2\x82\xAC'\n");
  Seed("script", "crlf", "Enter\r\nEsc\r\n");
}

void PackSeeds(const std::vector<std::string>& texts) {
  // The first byte chooses --wrap (bit 0); the rest is the text.
  Seed("pack", "plain", std::string("\0", 1) + "Egy sor\nK\xC3\xA9t sor\r\n");
  Seed("pack", "bom", std::string("\0", 1) + "\xEF\xBB\xBF\xC3\x8D\xC3\x81\xC5\x91\xC5\xB1\n");
  Seed("pack", "long", std::string("\0", 1) + std::string(81, 'a') + "\n");
  // The runs of 100 and 200 letters are wider than a line and hold no space to break at; the 79
  // letters just fit, with three spaces after them.
  Seed("pack", "wrap",
       std::string("\1", 1) + std::string(100, 'a') + " " + std::string(79, 'b') + "   " +
           std::string(200, 'c') + "\n");
  // A lead byte cut off by the line end, two bytes that UTF-8 never uses, and an encoded
  // surrogate.
  Seed("pack", "bad-utf8", std::string("\1", 1) + "a\xC3\n\xFF\xFE\n\xED\xA0\x80\n");
  Seed("pack", "unstorable", std::string("\0", 1) + "\xE2\x8C\x82\n\x1A\n\x01\n");
  Seed("pack", "empty-lines", std::string("\1", 1) + "\n\n\r\n");
  for (size_t i = 0; i < texts.size(); ++i) {
    // Even samples go in without --wrap and odd ones with it.
    Seed("pack", "sample-" + std::to_string(i),
         std::string(1, static_cast<char>(i & 1)) + texts[i]);
  }
}

// The samples are optional: with no folder, or one that can't be opened, the list is empty and
// only the made-up seeds are written.
std::vector<std::string> SampleTexts(const char* folder) {
  std::vector<std::string> texts;
  if (!folder) return texts;
  DIR* dir = opendir(folder);
  if (!dir) return texts;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") names.push_back(name);
  }
  closedir(dir);
  // The order of readdir is not fixed; sorting gives a sample the same number in every run over
  // the same folder.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) texts.push_back(ReadFile(std::string(folder) + "/" + name));
  return texts;
}

// A 128-byte header that says 8 bits in one plane, with this line length.
std::string PcxHeader(uint16_t line_length, uint16_t width = 320, uint16_t height = 200) {
  std::string header(128, '\0');
  header[0] = 10;  // identification
  header[1] = 5;   // version
  header[2] = 1;   // run-length code
  header[3] = 8;   // bits per pixel
  // The header holds the last column and row, not the size: a width of 320 is stored as 319, bytes
  // 3F 01.
  header[8] = static_cast<char>((width - 1) & 0xFF);
  header[9] = static_cast<char>((width - 1) >> 8);
  header[10] = static_cast<char>((height - 1) & 0xFF);
  header[11] = static_cast<char>((height - 1) >> 8);
  header[65] = 1;  // planes
  header[66] = static_cast<char>(line_length & 0xFF);
  header[67] = static_cast<char>(line_length >> 8);
  return header;
}

// One row of pixels, run-length coded as a writer would: runs of equal
// bytes, and every pixel above C0h written as a run of one.
std::string EncodeRow(const std::string& row) {
  std::string out;
  for (size_t i = 0; i < row.size();) {
    // A count has six bits, so a run stops at 63, and it never crosses into the next row because
    // each row is coded by itself.
    size_t run = 1;
    while (i + run < row.size() && row[i + run] == row[i] && run < 63) ++run;
    uint8_t value = static_cast<uint8_t>(row[i]);
    // A byte with its two top bits set would be read as a count, so a single C5h goes out as C1
    // C5. Seven pixels of 5 become C7 05, and a single 5 stays as it is.
    if (run > 1 || value >= 0xC0) out += static_cast<char>(0xC0 + run);
    out += row[i];
    i += run;
  }
  return out;
}

// 768 bytes without the 0Ch marker, which callers put in front. Entry 40 is 40, 215 and 24, since
// 40 * 7 = 280 wraps at 256.
std::string Palette() {
  std::string palette;
  for (int entry = 0; entry < 256; ++entry) {
    palette += static_cast<char>(entry);
    palette += static_cast<char>(255 - entry);
    palette += static_cast<char>(entry * 7);
  }
  return palette;
}

std::string PcxPixels(uint16_t line_length, int rows) {
  std::string pixels;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < line_length; ++column) {
      // The first 8 of every 32 columns hold the row number, which gives runs; the rest change
      // with the column. Row 3 begins with C8 03, and its column 8 is 24.
      line += static_cast<char>(column / 8 % 4 == 0 ? row : (row * column) & 0xFF);
    }
    pixels += EncodeRow(line);
  }
  return pixels;
}

void PictureSeeds() {
  const std::string palette = "\x0C" + Palette();
  const std::string pixels = PcxPixels(320, 200);
  Seed("pcx", "standard", PcxHeader(320) + pixels + palette);
  Seed("pcx", "grey-ramp",
       PcxHeader(320) + EncodeRow(std::string(320, '\x10')) + pixels.substr(0, 2000));
  // Lengths around the true 320 and around the 16-bit sign limit. The rows are cut to 700 pixels
  // to keep the files small, so the largest headers promise far more than follows.
  for (int length : {0, 1, 100, 319, 321, 640, 0x7FFF, 0x8000, 0x8001, 0xFFFF}) {
    auto line_length = static_cast<uint16_t>(length);
    Seed("pcx", "line-length-" + std::to_string(line_length),
         PcxHeader(line_length) + PcxPixels(std::min<uint16_t>(line_length, 700), 4) + palette);
  }
  // C0h is one pixel, C1h a run of one.
  Seed("pcx", "byte-c0", PcxHeader(320) + std::string(319, '\xC0') + "\xC1\xC1" + palette);
  // A run that goes on past the end of the last row.
  Seed("pcx", "run-past-last-row", PcxHeader(320) + pixels + "\xFF\x07\xFF\x07" + palette);
  // The last byte announces five pixels, but their value never comes.
  Seed("pcx", "ends-after-count", PcxHeader(320) + pixels.substr(0, 1000) + "\xC5");
  // The header and 3,967 pixels fill 4,095 bytes, so the count C9h is the last byte of the first
  // 4,096-byte chunk and its value the first of the second. The decoder has to carry the count
  // across.
  Seed("pcx", "count-ends-chunk",
       PcxHeader(320) + std::string(4095 - 128, '\x01') + "\xC9\x02" + pixels + palette);
  Seed("pcx", "no-marker", PcxHeader(320) + pixels + Palette());
  // The marker and 99 bytes, which is 33 whole entries.
  Seed("pcx", "short-palette", PcxHeader(320) + pixels + palette.substr(0, 100));
  Seed("pcx", "displaced-marker",
       PcxHeader(320) + pixels + "\x0C" + std::string(10, '\x33') + Palette());
  // The marker's value fills two rows as ordinary pixels, long before the real palette.
  Seed("pcx", "marker-in-pixels", PcxHeader(320) + std::string(640, '\x0C') + pixels + palette);
  Seed("pcx", "fewer-rows", PcxHeader(320) + PcxPixels(320, 50) + palette);
  Seed("pcx", "more-rows", PcxHeader(320) + pixels + PcxPixels(320, 30) + palette + "tail");
  // These cuts fall around the line length in bytes 66 and 67, where size 67 keeps only its low
  // half, and around the header's end at 128.
  for (size_t size : {0, 1, 64, 66, 67, 68, 127, 128, 129}) {
    Seed("pcx", "size-" + std::to_string(size), (PcxHeader(320) + pixels).substr(0, size));
  }
}

void TermSeeds() {
  // The first byte picks the terminfo sequences; then feeds of
  // (length - 1, milliseconds, bytes).
  auto feeds = [](uint8_t terminfo, const std::vector<std::string>& pieces) {
    std::string input(1, static_cast<char>(terminfo));
    for (const std::string& piece : pieces) {
      // The length byte holds 0 to 15 for 1 to 16 bytes, so a longer piece is split. Only its
      // first part comes after 30 ms, the rest at once: 103 bytes become six feeds of 16 and one
      // of 7.
      for (size_t at = 0; at < piece.size(); at += 16) {
        std::string part = piece.substr(at, 16);
        input += static_cast<char>(part.size() - 1);
        input += static_cast<char>(at == 0 ? 30 : 0);
        input += part;
      }
    }
    return input;
  };
  Seed("term_input", "cursor-keys",
       feeds(0, {"\x1b[A", "\x1b[B", "\x1bOC", "\x1b[1;5D", "\x1b[5~", "\x1b[6;3~"}));
  Seed("term_input", "function-keys",
       feeds(0xFF, {"\x1bOP", "\x1b[15~", "\x1b[1;5P", "\x1b[21;3~", "\x1b[[A", "\x1b[24~"}));
  // A final M is a press and m a release; 64 is the wheel, and 32 marks motion, here far outside
  // the screen.
  Seed("term_input", "sgr-mouse",
       feeds(0, {"\x1b[<0;10;5M", "\x1b[<0;10;5m", "\x1b[<2;80;25M", "\x1b[<64;1;1M",
                 "\x1b[<32;300;300M"}));
  // Button, column and row are each sent plus 32, so " !!" is the first button at 1, 1, # stands
  // for a release, and FFh is 223, the highest position this form can send.
  Seed("term_input", "x10-mouse", feeds(0x80, {"\x1b[M !!", "\x1b[M#!!", "\x1b[M\xff\xff\xff"}));
  // The literal is split after \x1b because the a would be read as a hex digit; the bytes are Esc
  // a Esc Z.
  Seed("term_input", "text",
       feeds(0, {"abc\r\n\t\x7f\x08\x03", "\xc3\xad\xc5\x91\xe2\x94\x80", "\xc3", "\xff\xfe",
                 "\x1b"
                 "a\x1b"
                 "Z"}));
  // Each piece stops before its sequence is complete, and the next begins with a new Esc 30 ms
  // later.
  Seed("term_input", "lone-escapes",
       feeds(0x01, {"\x1b", "\x1b\x1b", "\x1b[", "\x1b[1;", "\x1bO"}));
  Seed("term_input", "long-csi",
       feeds(0, {"\x1b[" + std::string(100, '1') + "~", "\x1b[" + std::string(70, ';') + "A"}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_seeds OUTPUT_DIR [SAMPLE_ARTICLES_DIR]\n");
    return 2;
  }
  output = argv[1];
  Make(output);
  std::vector<std::string> texts = SampleTexts(argc > 2 ? argv[2] : nullptr);
  std::vector<std::string> packed;
  for (const std::string& text : texts) {
    std::string article;
    tool::PackReport report;
    // A text that can't be packed is left out, so the same sample number may mean different texts
    // in the pack seeds, made from all texts, and in the article seeds.
    if (tool::PackArticle(text, tool::PackOptions{.wrap = true}, article, report))
      packed.push_back(article);
  }
  SettingsSeeds();
  BookmarkSeeds();
  ArticleSeeds(packed);
  ModelSeeds(packed);
  ScriptSeeds();
  PackSeeds(texts);
  PictureSeeds();
  TermSeeds();
  return 0;
}
