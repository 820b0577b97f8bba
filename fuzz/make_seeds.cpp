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
#include "shell/settings.h"
#include "shell/state.h"
#include "viewer/scramble.h"

namespace {

std::string output;

void Make(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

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

// A repeatable stream of arbitrary bytes.
std::string Noise(size_t size, uint32_t seed) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes.push_back(static_cast<char>(seed >> 24));
  }
  return bytes;
}

std::string Le32(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  return bytes;
}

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
  Seed("settings", "odd-options", colour.substr(0, 262) + "\x02\xFF\x07\x09\x02");
}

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
  Seed("bookmarks", "longer", slots + std::string(10, 'x'));
  Seed("bookmarks", "short-49", slots.substr(0, 49));
  Seed("bookmarks", "short-0", "");
  Seed("bookmarks", "noise", Noise(50, 2));
}

// Stored bytes of a shown line, as an article file holds it.
std::string Stored(const std::string& shown) {
  std::string stored;
  for (size_t i = shown.size(); i-- > 0;) {
    auto code = ScrambleCode(static_cast<uint8_t>(shown[i]));
    stored.push_back(static_cast<char>(code ? *code : 'x'));
  }
  return stored;
}

void ArticleSeeds(const std::vector<std::string>& packed) {
  Seed("article", "empty", "");
  Seed("article", "two-lines", Stored("Egy") + "\r\n" + Stored("Kett\x93") + "\r\n");
  Seed("article", "no-last-end", Stored("Egy") + "\r\n" + Stored("Kett\x93"));
  Seed("article", "ctrl-z", Stored("Egy") + "\r\n\x1A" + Stored("rejtve") + "\r\n");
  Seed("article", "lone-lf", Stored("ab") + "\n" + Stored("cd") + "\r\r\n\n");
  Seed("article", "cr-only", "\r\r\r");
  Seed("article", "line-100", Noise(100, 3) + "\r\n");
  Seed("article", "line-300", std::string(300, 'a') + "\r\n" + Stored("next") + "\r\n");
  Seed("article", "byte-0", std::string("a\0b", 3) + "\r\n");
  Seed("article", "noise", Noise(512, 4));
  // One line past what the line count holds.
  Seed("article", "lines-32768", std::string(32768, '\r'));
  for (size_t i = 0; i < packed.size(); ++i)
    Seed("article", "sample-" + std::to_string(i), packed[i]);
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
  Seed("pack", "wrap",
       std::string("\1", 1) + std::string(100, 'a') + " " + std::string(79, 'b') + "   " +
           std::string(200, 'c') + "\n");
  Seed("pack", "bad-utf8", std::string("\1", 1) + "a\xC3\n\xFF\xFE\n\xED\xA0\x80\n");
  Seed("pack", "unstorable", std::string("\0", 1) + "\xE2\x8C\x82\n\x1A\n\x01\n");
  Seed("pack", "empty-lines", std::string("\1", 1) + "\n\n\r\n");
  for (size_t i = 0; i < texts.size(); ++i) {
    Seed("pack", "sample-" + std::to_string(i),
         std::string(1, static_cast<char>(i & 1)) + texts[i]);
  }
}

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
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) texts.push_back(ReadFile(std::string(folder) + "/" + name));
  return texts;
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
    tool::PackProblem problem;
    if (tool::PackArticle(text, true, article, problem)) packed.push_back(article);
  }
  SettingsSeeds();
  BookmarkSeeds();
  ArticleSeeds(packed);
  ScriptSeeds();
  PackSeeds(texts);
  return 0;
}
