// Printing an article to LPT1 and articles that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/viewer_fixture.h"

namespace {

using namespace viewer_test;

// Group 2 ("Unaloműző", third entry of the top menu) holds articles that may
// not be printed; its first entry is DAT\ARENA.DAT.
constexpr const char* kOpenArena = "Down Down Enter Enter\n";
// "Beállítások elmentése" is the fourth entry of the settings menu (group 10,
// eleventh entry of the top menu).
constexpr const char* kSaveSettings = "Home Up Up Enter Down Down Down Enter Esc\n";

TEST(ViewerPrint, EachLineThenCrLfAndEveryPrintStartsAtTheTop) {
  Issue issue;
  issue.Article("BEVEZET.DAT", {"Els\xC5\x91 sor", "",
                                "  t\xC3\xB6"
                                "bb sz\xC3\xB3 ",
                                "x"});
  issue.Run("Enter End 'p' screen s.txt 'P' Esc", {"--printer=" + (issue / "out.prn")});
  std::string once =
      "Els\x93 sor\r\n\r\n  t\x94"
      "bb sz\xA2 \r\nx\r\n";
  EXPECT_EQ(issue.Read("out.prn"), once + once);
  // Printing leaves the screen alone.
  EXPECT_EQ(issue.Screen("s.txt")[1], Row("Els\xC5\x91 sor"));
}

// The printer's bytes as they are by default, or as UTF-8 text; the tool
// turns a raw printer file into the same text.
TEST(ViewerPrint, PrinterEncodingRawOrUtf8AndTheToolAgree) {
  const std::string raw =
      "\x8F"
      "rv\xA1zt\x96r\x93 \x01\r\n\r\n";
  const std::string utf8 = "Árvíztűrő ☺\r\n\r\n";
  struct Case {
    std::vector<std::string> options;
    std::string printed;
  } cases[] = {
      {{}, raw},
      {{"--printer-encoding=raw"}, raw},
      {{"--printer-encoding=utf-8"}, utf8},
      {{"--printer-encoding=utf8"}, utf8},
  };
  for (const Case& c : cases) {
    Issue issue;
    issue.Article("BEVEZET.DAT", {"Árvíztűrő ☺", ""});
    std::vector<std::string> options = c.options;
    options.push_back("--printer=" + (issue / "out.prn"));
    issue.Run("Enter 'P' Esc", options);
    EXPECT_EQ(issue.Read("out.prn"), c.printed) << testing::PrintToString(c.options);
  }
  Issue issue;
  issue.Write("LPT1.PRN", raw + "\f" + raw);
  auto to_stdout = test::RunTool({"prn2txt", issue / "LPT1.PRN"});
  ASSERT_EQ(to_stdout.exit_code, 0) << to_stdout.err;
  EXPECT_EQ(to_stdout.out, utf8 + "\f" + utf8);
  ASSERT_EQ(test::RunTool({"prn2txt", issue / "LPT1.PRN", issue / "out.txt"}).exit_code, 0);
  EXPECT_EQ(issue.Read("out.txt"), utf8 + "\f" + utf8);
  EXPECT_EQ(test::RunTool({"prn2txt", issue / "NONE.PRN"}).exit_code, 2);
  auto bad = test::RunReader(issue, "Esc", {"--printer-encoding=latin2"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("--printer-encoding must be raw or utf-8, not 'latin2'"),
            std::string::npos)
      << bad.err;
}

TEST(ViewerPrint, PipedToACommand) {
  Issue issue;
  issue.Article("BEVEZET.DAT", NumberedLines(3));
  issue.Run("Enter 'P' Esc", {"--printer=|tr L l > '" + (issue / "piped") + "'"});
  EXPECT_EQ(issue.Read("piped"), "line 1\r\nline 2\r\nline 3\r\n");
}

TEST(ViewerPrint, ArticleThatMayNotBePrintedSendsNothing) {
  Issue issue;
  issue.Article("ARENA.DAT", NumberedLines(30));
  issue.Run(std::string(kOpenArena) + "'P' 'p' Down screen s.txt Esc",
            {"--printer=" + (issue / "out.prn")});
  EXPECT_FALSE(issue.Exists("out.prn"));
  auto screen = issue.Screen("s.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[1], Row("Line 2"));
  EXPECT_NE(screen[0].find("Korvenil : Ar"), std::string::npos);
}

// A printer that fills up part way: the failing line is the last one sent,
// and the viewer goes on (the bookmark set afterwards is saved).
TEST(ViewerPrint, FailingDestinationStopsAfterTheFailingLine) {
  Issue issue;
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("Printed line number " + std::to_string(100 + i));
  issue.Article("BEVEZET.DAT", lines);  // 25 bytes a line with CR LF
  issue.Write("script.txt", "Enter 'P' Down Down Ctrl-F2 Esc End Enter");
  // One 512-byte block of file size: line 21 is cut at byte 512.
  auto result =
      test::RunProgram({"/bin/sh", "-c", "ulimit -f 1 && trap '' XFSZ && exec \"$0\" \"$@\"",
                        test::ReaderBinary(), "--frontend=headless", "--issue=" + issue.path(),
                        "--script=" + (issue / "script.txt"), "--printer=" + (issue / "out.prn")},
                       "", issue.path());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string printed = issue.Read("out.prn");
  ASSERT_EQ(printed.size(), 512u);
  EXPECT_EQ(printed.substr(19 * 25), "Printed line number 120\r\nPrinted line");
  EXPECT_EQ(issue.Read("ZARA10.KJL").substr(5, 5), std::string("\x01\x03\x00\x00\x00", 5));
}

// A missing article and one that cannot be read (a directory) are one empty
// line; every command works on it and later file operations are unharmed.
TEST(ViewerUnreadable, OneEmptyLineAndNoErrorLeftBehind) {
  for (bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "directory" : "missing");
    Issue issue;
    std::filesystem::create_directories(issue / "DAT");
    if (directory) std::filesystem::create_directories(issue / "DAT/BEVEZET.DAT");
    issue.Write("ZARA10.CFG", "");  // saved again below
    issue.Run(std::string("'S' 'N' Enter Down PgDn End PgUp Home Left 'K' screen s.txt ") +
                  "'P' Ctrl-F1 rclick 16 25 rclick 4 25 Esc\n" + kSaveSettings + "End Enter",
              {"--printer=" + (issue / "out.prn")});
    auto screen = issue.Screen("s.txt");
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[0], " Kvarn Ultra X." + std::string(59, ' ') + "Begin ");
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(screen[row - 1], Row("")) << row;
    EXPECT_EQ(screen[24], StatusLine("   1", "100"));
    EXPECT_EQ(issue.Read("out.prn"), "\r\n");
    EXPECT_EQ(issue.Read("ZARA10.CFG"), ColourSettings());
    EXPECT_EQ(issue.Read("ZARA10.KJL"), std::string("\x01\x01\0\0\0", 5) + std::string(45, '\0'));
  }
}

}  // namespace
