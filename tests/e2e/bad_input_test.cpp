// Files that anybody may have put on the disk, in every place the reader
// reads one: empty, cut short, too long, random bytes, a folder, a file it
// may not read, folders missing, and bookmark slots out of every range.
// Each gives its documented fallback, the session goes on, and the run ends
// as usual with the bookmarks written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/nothing_lost_support.h"
#include "e2e/viewer_fixture.h"
#include "support/noise.h"

namespace {

using reliability::ChildSetup;
using viewer_test::Issue;
using viewer_test::Row;
namespace fs = std::filesystem;

constexpr uint8_t kFileBarAttr = 0x1E;  // the bar colour of the issue's own settings
constexpr uint8_t kDefaultBarAttr = 0x0B;
constexpr int kArticleLines = 30;
const char* const kTitlePictures[] = {"K10SR2", "K10CYBER", "K10MAGUS", "K10TF", "LOG"};

using test::Noise;

std::string Slot(uint8_t entry, uint32_t top_line) {
  std::string slot(1, static_cast<char>(entry));
  for (int shift = 0; shift < 32; shift += 8) slot += static_cast<char>(top_line >> shift);
  return slot;
}

// Ten slots: the first one given, the rest empty.
std::string FirstSlot(uint8_t entry, uint32_t top_line) {
  return Slot(entry, top_line) + std::string(45, '\0');
}

// The issue's settings: colour defaults with a bar colour of their own, so
// a screen shows whether the file was taken.
std::string Settings(bool pictures) {
  std::string bytes = viewer_test::ColourSettings();
  bytes[260] = static_cast<char>(kFileBarAttr);
  bytes[266] = pictures ? 1 : 0;
  return bytes;
}

// A 320x200 picture: row r in colour r, then the marker and a palette in
// which entry i is (i, 255 - i, 128).
std::string Picture() {
  std::string file(128, '\0');
  file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1;
  file[66] = 320 & 0xFF, file[67] = 320 >> 8;
  for (int row = 0; row < 200; ++row) {
    for (int run = 0; run < 5; ++run) {
      file += '\xFF';
      file += static_cast<char>(row);
    }
    file += '\xC5';
    file += static_cast<char>(row);
  }
  file += '\x0C';
  for (int entry = 0; entry < 256; ++entry) {
    file += static_cast<char>(entry);
    file += static_cast<char>(255 - entry);
    file += '\x80';
  }
  return file;
}

// Whatever a test puts at every title picture's place.
void TitlePictures(const Issue& issue, const std::string& bytes) {
  for (const char* name : kTitlePictures) issue.Write(std::string("GFX/") + name + ".PCX", bytes);
}

void MakeFolder(const Issue& issue, const std::string& name) {
  fs::remove(issue / name);
  fs::create_directories(issue / name);
}

// A FIFO with no writer: a reader that opened it and waited would hang.
void MakeFifo(const Issue& issue, const std::string& name) {
  fs::remove(issue / name);
  fs::create_directories(fs::path(issue / name).parent_path());
  mkfifo((issue / name).c_str(), 0644);
}

// Mode 000; the run goes as nobody, for whom that means unreadable even
// when the tests run as root.
void MakeUnreadable(const Issue& issue, const std::string& name) {
  chmod((issue / name).c_str(), 0);
}

struct Outcome {
  const Issue& issue;
  const test::RunResult& run;
  // Always 25 lines, blank when the dump is missing (which the row's
  // checks then report).
  std::vector<std::string> Screen(const std::string& dump) const {
    std::vector<std::string> lines = issue.Screen(dump);
    EXPECT_EQ(lines.size(), 25u) << dump;
    lines.resize(25);
    return lines;
  }
  int Attr(const std::string& dump, int row, int column) const {
    return test::AttrAt(issue.Read(dump), row, column);
  }
};

struct BadInput {
  std::string place;
  std::string input;
  std::function<void(const Issue&)> arrange;
  std::string script;
  std::vector<std::string> args;
  bool as_nobody;
  std::function<void(const Outcome&)> check;
};

// Scripts. The first top-menu entry is the article DAT\BEVEZET.DAT
// ("Begin"); End and Enter choose "End.".
const std::string kReadArticle = "Enter screen a.txt End screen end.txt Esc End Enter";
const std::string kQuit = "screen menu.txt attrs menu.attrs End Enter";

// What the reader shows of an article that could not be read: one empty line.
void OneEmptyLine(const Outcome& out) {
  auto screen = out.Screen("a.txt");
  EXPECT_NE(screen[0].find("Begin"), std::string::npos);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(screen[row - 1], Row("")) << row;
  EXPECT_EQ(screen[24], viewer_test::StatusLine("   1", "100"));
}

void SettingsTakenFromTheFile(const Outcome& out) {
  EXPECT_EQ(out.Attr("menu.attrs", 1, 1), kFileBarAttr);
}

void DefaultSettings(const Outcome& out) {
  EXPECT_EQ(out.Attr("menu.attrs", 1, 1), kDefaultBarAttr);
}

void EmptySlotsSavedAtTheEnd(const Outcome& out) {
  EXPECT_EQ(out.Screen("menu.txt")[1], out.Screen("after.txt")[1]);  // Alt-F1 did nothing
  EXPECT_EQ(out.issue.Read("ZARA10.KJL"), std::string(50, '\0'));
}

// The picture was refused with a report that names it, and the reader
// went on to its menu.
std::function<void(const Outcome&)> PictureRefused(int code) {
  return [code](const Outcome& out) {
    std::string report = "runtime error " + std::to_string(code);
    EXPECT_NE(out.run.err.find(report), std::string::npos) << out.run.err;
    EXPECT_NE(out.run.err.find("GFX\\"), std::string::npos) << out.run.err;
    SettingsTakenFromTheFile(out);
  };
}

// The picture was decoded and waited for its key; the DAC shows its palette.
std::function<void(const Outcome&)> PictureShown(std::function<void(const std::string&)> dac) {
  return [dac](const Outcome& out) {
    std::string vga = out.issue.Read("p.vga");
    ASSERT_EQ(vga.size(), 64000u + 768u);
    dac(vga.substr(64000));
    EXPECT_EQ(out.run.err, "");
    SettingsTakenFromTheFile(out);
  };
}

std::vector<BadInput> Table() {
  const std::string picture = Picture();
  const std::string on_disk_kjl = FirstSlot(1, 5);
  auto no_palette = [](const std::string& dac) { EXPECT_EQ(dac, std::string(768, '\0')); };
  std::vector<BadInput> rows = {
      // ZARA10.CFG: the default scheme, and the switches decide (here S N,
      // so no question is asked).
      {"settings",
       "empty",
       [](const Issue& i) { i.Write("ZARA10.CFG", ""); },
       kQuit,
       {"S", "N"},
       false,
       DefaultSettings},
      {"settings",
       "cut at 266 bytes",
       [](const Issue& i) { i.Write("ZARA10.CFG", Settings(false).substr(0, 266)); },
       kQuit,
       {"S", "N"},
       false,
       [](const Outcome& out) {
         // All but the picture byte was read: the file's colours stay.
         SettingsTakenFromTheFile(out);
       }},
      {"settings",
       "cut at 100 bytes",
       [](const Issue& i) { i.Write("ZARA10.CFG", Settings(false).substr(0, 100)); },
       kQuit,
       {"S", "N"},
       false,
       DefaultSettings},
      {"settings",
       "1,000 bytes too long",
       [](const Issue& i) { i.Write("ZARA10.CFG", Settings(false) + Noise(1000, 1)); },
       kQuit,
       {},
       false,
       SettingsTakenFromTheFile},
      {"settings",
       "random bytes",
       [](const Issue& i) {
         std::string noise = Noise(267, 2);
         noise[266] = 0;  // no pictures, so no title picture is looked for
         i.Write("ZARA10.CFG", noise);
       },
       kQuit,
       {},
       false,
       [](const Outcome& out) {
         EXPECT_EQ(out.Attr("menu.attrs", 1, 1), static_cast<uint8_t>(Noise(267, 2)[260]));
       }},
      {"settings",
       "a folder",
       [](const Issue& i) { MakeFolder(i, "ZARA10.CFG"); },
       // Saving the settings from the menu fails silently and leaves it.
       "screen menu.txt attrs menu.attrs Down Down Down Down Down Down Down Down Down Down Enter "
       "Down Down Down Enter Esc Esc",
       {"S", "N"},
       false,
       [](const Outcome& out) {
         DefaultSettings(out);
         EXPECT_TRUE(fs::is_directory(out.issue / "ZARA10.CFG"));
         EXPECT_FALSE(fs::exists(out.issue / "ZARA10.CF$"));
       }},
      {"settings",
       "a FIFO",
       [](const Issue& i) { MakeFifo(i, "ZARA10.CFG"); },
       kQuit,
       {"S", "N"},
       false,
       DefaultSettings},
      {"settings",
       "unreadable",
       [](const Issue& i) { MakeUnreadable(i, "ZARA10.CFG"); },
       kQuit,
       {"S", "N"},
       true,
       DefaultSettings},

      // ZARA10.KJL: ten empty slots unless 50 bytes can be read; the end
      // writes the slots back.
      {"bookmarks",
       "empty",
       [](const Issue& i) { i.Write("ZARA10.KJL", ""); },
       "screen menu.txt Alt-F1 screen after.txt End Enter",
       {},
       false,
       EmptySlotsSavedAtTheEnd},
      {"bookmarks",
       "cut at 49 bytes",
       [](const Issue& i) { i.Write("ZARA10.KJL", FirstSlot(1, 5).substr(0, 49)); },
       "screen menu.txt Alt-F1 screen after.txt End Enter",
       {},
       false,
       EmptySlotsSavedAtTheEnd},
      {"bookmarks",
       "60 bytes",
       [](const Issue& i) { i.Write("ZARA10.KJL", FirstSlot(1, 5) + Noise(10, 3)); },
       "Alt-F1 screen a.txt Esc End Enter",
       {},
       false,
       [](const Outcome& out) {
         EXPECT_EQ(out.Screen("a.txt")[1], Row("Line 5"));
         EXPECT_EQ(out.issue.Read("ZARA10.KJL"), FirstSlot(1, 5));
       }},
      {"bookmarks",
       "random bytes",
       [](const Issue& i) { i.Write("ZARA10.KJL", Noise(50, 4)); },
       // Each jump opens an article, or nothing (and Esc then ends the run).
       "Alt-F1 Esc Alt-F2 Esc Alt-F3 Esc Alt-F4 Esc Alt-F5 Esc Alt-F6 Esc Alt-F7 Esc Alt-F8 Esc "
       "Alt-F9 Esc Alt-F10 Esc End Enter",
       {},
       false,
       [](const Outcome& out) { EXPECT_EQ(out.issue.Read("ZARA10.KJL"), Noise(50, 4)); }},
      {"bookmarks",
       "a folder",
       [](const Issue& i) { MakeFolder(i, "ZARA10.KJL"); },
       "screen menu.txt Alt-F1 screen after.txt End Enter",
       {},
       false,
       [](const Outcome& out) {
         EXPECT_EQ(out.Screen("menu.txt")[1], out.Screen("after.txt")[1]);
         EXPECT_TRUE(fs::is_directory(out.issue / "ZARA10.KJL"));
         EXPECT_FALSE(fs::exists(out.issue / "ZARA10.KJ$"));
       }},
      {"bookmarks",
       "a FIFO",
       [](const Issue& i) { MakeFifo(i, "ZARA10.KJL"); },
       "screen menu.txt Alt-F1 screen after.txt End Enter",
       {},
       false,
       EmptySlotsSavedAtTheEnd},
      {"bookmarks",
       "unreadable",
       [on_disk_kjl](const Issue& i) {
         i.Write("ZARA10.KJL", on_disk_kjl);
         MakeUnreadable(i, "ZARA10.KJL");
       },
       "screen menu.txt Alt-F1 screen after.txt End Enter",
       {},
       true,
       [on_disk_kjl](const Outcome& out) {
         EXPECT_EQ(out.Screen("menu.txt")[1], out.Screen("after.txt")[1]);
         // What could not be read is not overwritten by empty slots.
         chmod((out.issue / "ZARA10.KJL").c_str(), 0600);
         EXPECT_EQ(out.issue.Read("ZARA10.KJL"), on_disk_kjl);
       }},

      // DAT\BEVEZET.DAT: an article that cannot be read is one empty line.
      {"article",
       "empty",
       [](const Issue& i) { i.Write("DAT/BEVEZET.DAT", ""); },
       kReadArticle,
       {},
       false,
       OneEmptyLine},
      {"article",
       "cut inside its last line",
       [](const Issue& i) {
         std::string file = i.Read("DAT/BEVEZET.DAT");
         i.Write("DAT/BEVEZET.DAT", file.substr(0, file.size() - 4));  // CR LF and "Li"
       },
       kReadArticle,
       {},
       false,
       [](const Outcome& out) {
         // The last page: lines 8 to 30, the last one without its start.
         auto screen = out.Screen("end.txt");
         EXPECT_EQ(screen[22], Row("Line 29"));
         EXPECT_EQ(screen[23], Row("ne 30"));
       }},
      {"article",
       "40,000 lines",
       [](const Issue& i) { i.Article("BEVEZET.DAT", viewer_test::NumberedLines(40000)); },
       kReadArticle,
       {},
       false,
       [](const Outcome& out) {
         // Cut at the 32,767 lines that the line count holds.
         auto screen = out.Screen("end.txt");
         EXPECT_EQ(screen[1], Row("Line 32745"));
         EXPECT_EQ(screen[23], Row("Line 32767"));
       }},
      {"article",
       "random bytes",
       [](const Issue& i) { i.Write("DAT/BEVEZET.DAT", Noise(6000, 5)); },
       kReadArticle,
       {},
       false,
       [](const Outcome& out) {
         auto screen = out.Screen("a.txt");
         EXPECT_NE(screen[0].find("Begin"), std::string::npos);
         EXPECT_NE(screen[24].find("Vissza"), std::string::npos);
       }},
      {"article",
       "a folder",
       [](const Issue& i) { MakeFolder(i, "DAT/BEVEZET.DAT"); },
       kReadArticle,
       {},
       false,
       OneEmptyLine},
      {"article",
       "a FIFO",
       [](const Issue& i) { MakeFifo(i, "DAT/BEVEZET.DAT"); },
       kReadArticle,
       {},
       false,
       OneEmptyLine},
      {"article",
       "unreadable",
       [](const Issue& i) { MakeUnreadable(i, "DAT/BEVEZET.DAT"); },
       kReadArticle,
       {},
       true,
       OneEmptyLine},
      {"article",
       "no DAT folder",
       [](const Issue& i) { fs::remove_all(i / "DAT"); },
       kReadArticle,
       {},
       false,
       OneEmptyLine},

      // The title picture (every one of them, whichever is drawn): decoded
      // whatever it holds, or skipped with a report when it cannot be read.
      {"picture",
       "empty",
       [](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         TitlePictures(i, "");
       },
       "Space " + kQuit,
       {},
       false,
       PictureRefused(100)},
      {"picture",
       "100 bytes",
       [picture](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         TitlePictures(i, picture.substr(0, 100));
       },
       "Space " + kQuit,
       {},
       false,
       PictureRefused(100)},
      {"picture",
       "cut inside its pixels",
       [picture](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         TitlePictures(i, picture.substr(0, 128 + 1200));
       },
       "vga p.vga Space " + kQuit,
       {},
       false,
       PictureShown(no_palette)},
      {"picture",
       "100,000 bytes too long",
       [picture](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         TitlePictures(i, picture + Noise(100000, 6));
       },
       "vga p.vga Space " + kQuit,
       {},
       false,
       PictureShown([](const std::string& dac) {
         // The palette is the file's last 768 bytes, at full strength.
         std::string tail = Noise(100000, 6).substr(100000 - 768);
         for (int i = 0; i < 768; ++i) EXPECT_EQ(uint8_t(dac[i]), uint8_t(tail[i]) / 4) << i;
       })},
      {"picture",
       "random bytes",
       [](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         TitlePictures(i, Noise(9000, 7));
       },
       "vga p.vga Space " + kQuit,
       {},
       false,
       PictureShown([](const std::string&) {})},
      {"picture",
       "a folder",
       [](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         for (const char* name : kTitlePictures) MakeFolder(i, std::string("GFX/") + name + ".PCX");
       },
       "Space " + kQuit,
       {},
       false,
       PictureRefused(5)},
      {"title picture",
       "a FIFO",
       [](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         for (const char* name : kTitlePictures) MakeFifo(i, std::string("GFX/") + name + ".PCX");
       },
       "Space " + kQuit,
       {},
       false,
       PictureRefused(5)},
      {"picture",
       "unreadable",
       [picture](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         TitlePictures(i, picture);
         for (const char* name : kTitlePictures)
           MakeUnreadable(i, std::string("GFX/") + name + ".PCX");
       },
       "Space " + kQuit,
       {},
       true,
       PictureRefused(5)},
      {"picture",
       "no GFX folder",
       [](const Issue& i) {
         i.Write("ZARA10.CFG", Settings(true));
         fs::remove_all(i / "GFX");
       },
       "Space " + kQuit,
       {},
       false,
       PictureRefused(3)},
  };

  // Slots from a foreign or damaged file: an index that names no article
  // opens nothing; a start line whose low 16 bits are below 1 means line 1;
  // one past the end shows the last line. The slots are written back as read.
  const std::string kJump = "screen menu.txt Alt-F1 screen after.txt Esc End Enter";
  auto slot = [&rows, kJump](uint8_t entry, uint32_t line, std::string what,
                             std::function<void(const Outcome&)> check) {
    std::string file = FirstSlot(entry, line);
    rows.push_back({"bookmark slot",
                    what,
                    [file](const Issue& i) { i.Write("ZARA10.KJL", file); },
                    kJump,
                    {},
                    false,
                    [file, check](const Outcome& out) {
                      check(out);
                      EXPECT_EQ(out.issue.Read("ZARA10.KJL"), file);
                    }});
  };
  auto nothing_opens = [](const Outcome& out) {
    EXPECT_EQ(out.Screen("after.txt"), out.Screen("menu.txt"));
  };
  auto opens_at = [](std::string row2, std::string line_field) {
    return [row2, line_field](const Outcome& out) {
      auto screen = out.Screen("after.txt");
      EXPECT_EQ(screen[1], Row(row2));
      EXPECT_NE(screen[24].find("Sor: " + line_field + " "), std::string::npos) << screen[24];
    };
  };
  slot(0, 57, "index 0", nothing_opens);
  slot(101, 1, "index 101", nothing_opens);
  slot(255, 1, "index 255", nothing_opens);
  slot(1, 0xFFFFFFFB, "line -5", opens_at("Line 1", "   1"));
  slot(1, 0, "line 0", opens_at("Line 1", "   1"));
  slot(1, 32767, "line 32,767", opens_at("Line 30", "2767"));
  slot(1, 0x7FFFFFFF, "line 2^31-1", opens_at("Line 1", "   1"));
  // Entry 100 is "End.": no article, but the jump highlights it, so Enter
  // ends the run before the last dump.
  rows.push_back({"bookmark slot",
                  "index 100",
                  [](const Issue& i) { i.Write("ZARA10.KJL", FirstSlot(100, 1)); },
                  "Alt-F1 Enter screen never.txt",
                  {},
                  false,
                  [](const Outcome& out) {
                    EXPECT_FALSE(out.issue.Exists("never.txt"));
                    EXPECT_EQ(out.issue.Read("ZARA10.KJL"), FirstSlot(100, 1));
                  }});
  return rows;
}

TEST(BadInput, EveryFileTheReaderReads) {
  for (const BadInput& row : Table()) {
    SCOPED_TRACE(row.place + ": " + row.input);
    Issue issue;
    issue.Write("ZARA10.CFG", Settings(false));
    issue.Article("BEVEZET.DAT", viewer_test::NumberedLines(kArticleLines));
    fs::remove(issue / "source.txt");
    row.arrange(issue);
    ChildSetup setup;
    setup.as_nobody = row.as_nobody;
    test::RunResult run = reliability::RunReaderWith(issue, row.script, setup, row.args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    row.check(Outcome{issue, run});
    // The run ended through its shutdown: the bookmarks were written,
    // unless the file is one the reader may not replace.
    if (row.place != "bookmarks") {
      EXPECT_EQ(issue.Read("ZARA10.KJL").size(), 50u);
    }
  }
}

}  // namespace
