/*
 * Runs the tool's pack and unpack commands on small files in scratch folders and checks exit
 * codes, messages and written bytes. Packed output is either compared with StoredFile, which
 * builds the expected bytes from the viewer's own scramble table, or turned back into text by
 * unpack, so tool and reader are held to one format. The refusal tests also check that no output
 * file appears. The long-line test runs the viewer itself on the same file and compares its screen
 * with what unpack's warning says.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/viewer_fixture.h"
#include "platform/codepage.h"
#include "support/harness.h"
#include "viewer/scramble.h"

namespace {

using test::RunTool;
using test::ScratchDir;

// What an article file holds for these shown lines (code-page bytes).
std::string StoredFile(const std::vector<std::string>& shown_lines) {
  std::string file;
  for (const std::string& line : shown_lines) {
    // Walks from the last character to the first; an empty line takes no step and leaves just its
    // CR LF. The cast to uint8_t keeps codes from 128 up from becoming negative table positions.
    // The code must be a storable one, since the result is dereferenced unchecked: 0 and 127 may
    // not be passed in.
    for (size_t i = line.size(); i-- > 0;) file.push_back(char(*ScrambleCode(uint8_t(line[i]))));
    file += "\r\n";
  }
  return file;
}

TEST(PackTool, PacksReversedScrambledLinesWithCrLf) {
  ScratchDir dir;
  // Mixed line ends, an empty line, and a last line without a line end.
  dir.Write("in.txt", "Első sor\r\n\nÁRVÍZ\xC2\xA0tűrő");
  auto result = RunTool({"pack", dir / "in.txt", dir / "OUT.DAT"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // All three line ends come out as CR LF, the missing one at the end included. The no-break
  // space, C2 A0 in the input, is stored from code FFh.
  EXPECT_EQ(dir.Read("OUT.DAT"), StoredFile({"Els\x93 sor", "", "\x8fRV\x8dZ\xFFt\x96r\x93"}));
}

TEST(PackTool, UnpackGivesBackEveryStorableCode) {
  // Every code but 0 and 127, as their glyphs, 80 to a line.
  std::string text;
  // Counts characters, not bytes: a glyph may take several bytes in UTF-8, but the limit of 80 is
  // on characters.
  int in_line = 0;
  for (int code = 1; code < 256; ++code) {
    if (code == 127) continue;
    // Codes 10 and 13 go in as their glyphs, not as control characters, so they are text to be
    // packed and do not end a line here.
    platform::AppendUtf8(text, platform::CodePageGlyph(uint8_t(code)));
    if (++in_line == 80) text += "\n", in_line = 0;
  }
  text += "\n\nlast\n";
  ScratchDir dir;
  dir.Write("in.txt", text);
  ASSERT_EQ(RunTool({"pack", dir / "in.txt", dir / "A.DAT"}).exit_code, 0);
  std::string packed = dir.Read("A.DAT");
  // Only line ends hold CR, and nothing holds Ctrl-Z.
  EXPECT_EQ(packed.find('\x1a'), std::string::npos);
  size_t crs = 0;
  for (size_t i = 0; i < packed.size(); ++i) {
    if (packed[i] != '\r') continue;
    ++crs;
    // If a CR were the last byte, i + 1 would equal size(), where std::string gives a zero byte,
    // so the check fails without reading out of range.
    EXPECT_EQ(packed[i + 1], '\n');
  }
  // 254 codes make three lines of 80 and one of 14; the empty line and "last" bring it to six.
  EXPECT_EQ(crs, 6u);

  auto to_stdout = RunTool({"unpack", dir / "A.DAT"});
  ASSERT_EQ(to_stdout.exit_code, 0) << to_stdout.err;
  EXPECT_EQ(to_stdout.out, text);
  ASSERT_EQ(RunTool({"unpack", dir / "A.DAT", dir / "back.txt"}).exit_code, 0);
  EXPECT_EQ(dir.Read("back.txt"), text);
}

TEST(PackTool, RefusesWhatCannotBeAnArticleAndWritesNothing) {
  struct Case {
    // The expected place is line:column, both counted from 1. The last case has a full line of 80
    // first and then one of 81, so the place must be the 81st character of the second line.
    std::string text, where, what;
  } cases[] = {
      {"ok\nab\tc\n", ":2:3:", "U+0009"},
      {"a\xE2\x8C\x82\n", ":1:2:", "'\xE2\x8C\x82' (U+2302) cannot be stored"},
      {"\xC5\xB0rlap\n", ":1:1:", "'\xC5\xB0' (U+0170) is not in the code page"},
      {"abc\xFF\n", ":1:4:", "not valid UTF-8"},
      {"x\r", ":1:2:", "U+000D"},
      {std::string(80, 'w') + "\n" + std::string(80, 'v') + "z\n",
       ":2:81:", "longer than 80 characters (81; 'z' (U+007A)"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so an OUT.DAT from one case cannot be mistaken for output of the
    // next.
    ScratchDir dir;
    dir.Write("in.txt", c.text);
    auto result = RunTool({"pack", dir / "in.txt", dir / "OUT.DAT"});
    EXPECT_EQ(result.exit_code, 2) << c.what;
    EXPECT_NE(result.err.find("in.txt" + c.where), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.what), std::string::npos) << result.err;
    EXPECT_FALSE(dir.Exists("OUT.DAT")) << c.what;
  }
}

// Every character that cannot be stored is listed, not just the first.
TEST(PackTool, ListsEveryCharacterItCannotStore) {
  ScratchDir dir;
  // Columns count characters: in the third line the two-byte é is one column, which puts the
  // closing quote at 9 and the euro sign at 11.
  dir.Write("in.txt",
            "\xC3\x93z \xC5\x90s\n\nok \xE2\x80\x9Eid\xC3\xA9z\xE2\x80\x9D \xE2\x82\xAC\n");
  auto result = RunTool({"pack", dir / "in.txt", dir / "OUT.DAT"});
  EXPECT_EQ(result.exit_code, 2);
  std::string in = dir / "in.txt";
  // The whole of stderr is compared, so the order of the file, one message per character and the
  // closing count are all fixed here.
  EXPECT_EQ(
      result.err,
      "zara10-tool pack: " + in + ":1:1: '\xC3\x93' (U+00D3) is not in the code page\n" +
          "zara10-tool pack: " + in + ":1:4: '\xC5\x90' (U+0150) is not in the code page\n" +
          "zara10-tool pack: " + in + ":3:4: '\xE2\x80\x9E' (U+201E) is not in the code page\n" +
          "zara10-tool pack: " + in + ":3:9: '\xE2\x80\x9D' (U+201D) is not in the code page\n" +
          "zara10-tool pack: " + in + ":3:11: '\xE2\x82\xAC' (U+20AC) is not in the code page\n" +
          "zara10-tool pack: " + in + ": 5 problems; nothing written\n");
  EXPECT_FALSE(dir.Exists("OUT.DAT"));
}

TEST(PackTool, TransliterateWritesTheNearestAndSaysHowMany) {
  // The count is of characters replaced, not written: the ellipsis becomes three dots but counts
  // once, giving 9 in the second case. Letters the code page has stay as they are, such as Á in
  // ORIÁS and ó in Lódz.
  struct Case {
    std::string text, unpacked, says;
  } cases[] = {
      {"ÓRIÁS ŐZ ÚJ ŰR\n", "ORIÁS ÖZ UJ ÜR\n", "4 characters transliterated"},
      {"„igen” “no” ‘a’ 1–2 — vége…\n", "\"igen\" \"no\" 'a' 1-2 - vége...\n",
       "9 characters transliterated"},
      {"Čapček Łódź és ő\n", "Capcek Lódz és ő\n", "4 characters transliterated"},
      {"plain\n", "plain\n", "0 characters transliterated"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("in.txt", c.text);
    auto result = RunTool({"pack", "--transliterate", dir / "in.txt", dir / "OUT.DAT"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(RunTool({"unpack", dir / "OUT.DAT"}).out, c.unpacked);
  }
  // What has no stand-in is still listed.
  ScratchDir dir;
  dir.Write("in.txt", "a€ …\n");
  auto result = RunTool({"pack", "--transliterate", dir / "in.txt", dir / "OUT.DAT"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find(":1:2: '€' (U+20AC) is not in the code page"), std::string::npos);
  EXPECT_NE(result.err.find("1 problem; nothing written"), std::string::npos);
}

TEST(PackTool, WrapBreaksAtTheLastBlankThatFits) {
  std::string words;
  // Two blanks follow each word, so the test shows what happens to a run of blanks at a break.
  for (int i = 0; i < 30; ++i) words += "szo" + std::to_string(i) + "  ";
  std::string long_word(100, 'q');
  ScratchDir dir;
  dir.Write("in.txt", words + "\n" + long_word + " end\nshort\n");
  auto result = RunTool({"pack", "--wrap", dir / "in.txt", dir / "W.DAT"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  auto text = RunTool({"unpack", dir / "W.DAT"}).out;
  // The first line ends with szo12 at column 79, and both blanks at the break are dropped. The
  // third line is not broken, so its two trailing blanks stay. The 100 letters have no blank to
  // break at and are cut at 80, leaving 20 before " end".
  EXPECT_EQ(text,
            "szo0  szo1  szo2  szo3  szo4  szo5  szo6  szo7  szo8  szo9  szo10  szo11  szo12\n"
            "szo13  szo14  szo15  szo16  szo17  szo18  szo19  szo20  szo21  szo22  szo23\n"
            "szo24  szo25  szo26  szo27  szo28  szo29  \n" +
                std::string(80, 'q') + "\n" + std::string(20, 'q') + " end\nshort\n");
}

TEST(UnpackTool, ReadsLineEndsAndEndOfFileAsTheReaderDoes) {
  // CR alone ends a line, an LF right behind a CR belongs to it, a lone LF
  // is a stored byte, and nothing behind Ctrl-Z counts.
  std::string a = StoredFile({"ab"}), b = StoredFile({"cd"});
  // substr(0, 2) takes the two scrambled characters without their CR LF. The second line is thus
  // stored as d, c and the LF byte, and the copy of the first line behind 1Ah must not show up.
  std::string file = a.substr(0, 2) + "\r" + b.substr(0, 2) + "\n" + "\r\n" + "\x1a" + a;
  ScratchDir dir;
  dir.Write("X.DAT", file);
  auto result = RunTool({"unpack", dir / "X.DAT"});
  ASSERT_EQ(result.exit_code, 0);
  // The table is indexed by the stored byte and gives the shown code. The LF is stored last in its
  // line, so after reversal it is shown first, before "cd".
  std::string lf_shown = platform::CodePageToUtf8(std::string(1, char(ScrambleBlock()[10])));
  EXPECT_EQ(result.out, "ab\n" + lf_shown + "cd\n");
}

// Of a line of more than 255 stored bytes the reader reads only those,
// which hold the line's end: unpack names the characters it shows, and the
// reader's own screen agrees.
TEST(UnpackTool, WarnsOfLongLinesWithWhatTheReaderShows) {
  std::string long_line;
  // The letters repeat every 26 characters, so text starting at character 46 cannot be taken for
  // text starting at character 1.
  for (int i = 0; i < 300; ++i) long_line += char('a' + i % 26);
  // Lines are stored backwards, so the first 255 stored bytes of 300 are characters 300 down to
  // 46, and the 80 shown are 46 to 125. A line of 200 is read whole and loses only what is past
  // column 80.
  struct Case {
    std::string line, warning;
    size_t first;  // 1-based, the first character the reader shows
  } cases[] = {
      {std::string(80, 'x'), "", 1},
      {long_line.substr(0, 200),
       ":1: longer than 80 characters; the reader shows only the first 80", 1},
      {long_line,
       ":1: 300 characters, more than the 255 stored bytes the reader reads of a line "
       "(they hold its end); the reader shows only characters 46-125",
       46},
  };
  for (const Case& c : cases) {
    viewer_test::Issue issue;
    issue.Write("DAT/BEVEZET.DAT", StoredFile({c.line}));
    auto result = RunTool({"unpack", issue / "DAT/BEVEZET.DAT"});
    ASSERT_EQ(result.exit_code, 0);
    // unpack gives the whole line even where the reader shows a part; the warning goes to stderr
    // and the exit code stays 0.
    EXPECT_EQ(result.out, c.line + "\n");
    if (c.warning.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    }
    issue.Run("Enter screen s.txt Esc");
    // The viewer's row at index 1 must hold exactly the characters the warning names.
    EXPECT_EQ(issue.Screen("s.txt").at(1), c.line.substr(c.first - 1, 80)) << c.line.size();
  }
}

TEST(UnpackTool, MissingFileAndBadArgumentsFail) {
  ScratchDir dir;
  auto missing = RunTool({"unpack", dir / "NONE.DAT"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("NONE.DAT"), std::string::npos);
  EXPECT_EQ(RunTool({"unpack"}).exit_code, 2);
  EXPECT_EQ(RunTool({"pack", dir / "only-one"}).exit_code, 2);
  EXPECT_EQ(RunTool({"pack", dir / "NONE.txt", dir / "O.DAT"}).exit_code, 2);
}

TEST(ToolHelp, ListsTheArticleCommands) {
  auto help = RunTool({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // The synopses are matched word for word, so a new option or argument in the help has to be
  // changed here too.
  EXPECT_NE(help.out.find("pack [--wrap] [--transliterate] IN.txt OUT.DAT"), std::string::npos);
  EXPECT_NE(help.out.find("unpack IN.DAT [OUT.txt]"), std::string::npos);
  EXPECT_NE(help.out.find("127"), std::string::npos);
}

}  // namespace
