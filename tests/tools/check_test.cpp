// zara10-tool check on an issue with one of each problem: every problem is
// one line, and the exit code says whether anything is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/harness.h"
#include "viewer/scramble.h"

namespace {

// The tests below change only copies of this folder in a scratch directory, since other tests read
// it too.
const std::string kSampleIssue = std::string(ZARA10_BUILD_DIR) + "/sample-issue";

// A PCX header for an 8-bit picture of the given size and planes.
std::string PcxHeader(int width, int height, int bits, int planes) {
  // The bytes left at zero include the picture's left and top edges, so the right and bottom edges
  // are the size less one, low byte first: a width of 320 is stored as 319, 0x3f then 0x01. The
  // bytes per line at 66 hold the width itself, 0x40 then 0x01.
  std::string header(128, '\0');
  header[0] = 0x0a;
  header[1] = 5;
  header[2] = 1;
  header[3] = static_cast<char>(bits);
  header[8] = static_cast<char>((width - 1) & 0xff);
  header[9] = static_cast<char>((width - 1) >> 8);
  header[10] = static_cast<char>((height - 1) & 0xff);
  header[11] = static_cast<char>((height - 1) >> 8);
  header[65] = static_cast<char>(planes);
  header[66] = static_cast<char>(width & 0xff);
  header[67] = static_cast<char>(width >> 8);
  return header;
}

// The pixel data is width * height bytes whatever bits and planes say, so a header can be wrong in
// those alone. A byte of 5 is below the run markers of PCX (0xc0 and up) and so stands for one
// pixel.
std::string Picture(int width, int height, int bits, int planes, bool palette) {
  std::string file = PcxHeader(width, height, bits, planes) + std::string(width * height, '\x05');
  return file + (palette ? "\x0c" : "\x00") + std::string(768, '\x20');
}

TEST(CheckTool, ReportsEveryProblemOnALineOfItsOwn) {
  test::ScratchDir dir;
  std::filesystem::copy(kSampleIssue, dir.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(dir / "DAT/KREDICC.DAT");
  char x = static_cast<char>(*ScrambleCode('x'));
  // 81 characters is the shortest line over the limit of 80. The zero is added as a char because a
  // string literal would end at it.
  dir.Write("DAT/ROVID.DAT", std::string(81, x) + "\r\n" + std::string(3, x) + '\0' + "\r\n");
  dir.Write("GFX/FEJ.PCX", Picture(100, 100, 8, 1, true));
  dir.Write("GFX/COMBAT1.PCX", Picture(320, 200, 8, 1, false));
  dir.Write("GFX/COMBAT2.PCX", Picture(320, 200, 1, 4, true));

  test::RunResult result = test::RunTool({"check", dir.path()});
  EXPECT_EQ(result.exit_code, 1);
  std::vector<std::string> lines = test::ScreenLines(result.out);
  // Matches text anywhere within one line, so a message broken over two lines is not found.
  auto has = [&](const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("DAT\\KREDICC.DAT (A zárt osztály mostani névsora): missing")) << result.out;
  EXPECT_TRUE(has("DAT\\ROVID.DAT: line 1 is longer than 80 characters")) << result.out;
  EXPECT_TRUE(has("DAT\\ROVID.DAT: line 2: a stored byte 0")) << result.out;
  EXPECT_TRUE(has("GFX\\FEJ.PCX: is 100x100, not 320x200")) << result.out;
  EXPECT_TRUE(has("GFX\\COMBAT1.PCX: has no 256-colour palette")) << result.out;
  EXPECT_TRUE(has("GFX\\COMBAT2.PCX: has 1 bits per pixel, not 8")) << result.out;
  EXPECT_TRUE(has("GFX\\COMBAT2.PCX: has 4 planes, not 1")) << result.out;
  EXPECT_TRUE(has("GFX\\FEJ.PCX: has fewer than 320 bytes per line")) << result.out;
  EXPECT_EQ(lines.size(), 8u) << result.out;
}

// A file that cannot be opened reads as empty.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files the reader would not open, or that a publisher should look at:
// each named with what it is; and export leaves them out, so a file from
// elsewhere is never published.
TEST(CheckTool, NamesLinksOutSpecialFilesAndHardLinks) {
  test::ScratchDir scratch;
  std::string issue = scratch / "issue";
  std::filesystem::copy(kSampleIssue, issue, std::filesystem::copy_options::recursive);
  // The marker is stored scrambled, so an export that followed the link would write it out as a
  // run of plain Q, which the search at the end looks for.
  char marker = static_cast<char>(*ScrambleCode('Q'));
  scratch.Write("outside/secret", std::string(20, marker) + "\r\n");
  // Each original is removed first, because making a link or a FIFO fails where the name is taken.
  // The symlink's target is relative to DAT, so two steps up lead to the scratch folder beside the
  // issue.
  std::filesystem::remove(issue + "/DAT/BEVEZET.DAT");
  std::filesystem::create_symlink("../../outside/secret", issue + "/DAT/BEVEZET.DAT");
  std::filesystem::remove(issue + "/DAT/KREDICC.DAT");
  ASSERT_EQ(mkfifo((issue + "/DAT/KREDICC.DAT").c_str(), 0644), 0);
  std::filesystem::remove(issue + "/GFX/FEJ.PCX");
  std::filesystem::create_hard_link(issue + "/GFX/COMBAT1.PCX", issue + "/GFX/FEJ.PCX");

  test::RunResult result = test::RunTool({"check", issue});
  EXPECT_EQ(result.exit_code, 1);
  // The first two texts end in a newline and so fix the end of the message; the third leaves open
  // what follows the count.
  for (const char* line :
       {"DAT\\BEVEZET.DAT (Begin): a link out of the issue folder: DAT/BEVEZET.DAT -> "
        "../../outside/secret\n",
        "DAT\\KREDICC.DAT (A zárt osztály mostani névsora): a FIFO, not a file\n",
        "GFX\\FEJ.PCX: has 2 hard links"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
  }

  // Export succeeds with the same issue that check fails: what it leaves out is only a message on
  // stderr.
  test::RunResult exported = test::RunTool({"export", issue, scratch / "web"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_NE(exported.err.find("DAT\\BEVEZET.DAT (Begin): left out: a link out of the issue folder"),
            std::string::npos)
      << exported.err;
  for (const auto& file : std::filesystem::recursive_directory_iterator(scratch / "web")) {
    if (!file.is_regular_file()) continue;
    EXPECT_EQ(Slurp(file.path()).find("QQQQQQQQ"), std::string::npos) << file.path();
  }
}

// Exit code 2 with a message on stderr keeps a wrong call apart from code 1, an issue with
// problems.
TEST(CheckTool, ANonDirectoryIsAUsageError) {
  test::RunResult result = test::RunTool({"check", "/nonexistent/issue"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("no issue directory"), std::string::npos);
}

}  // namespace

namespace {

// What the reader set aside is listed, and is no problem of the issue.
TEST(CheckTool, ListsTheFilesTheReaderKeptAside) {
  test::ScratchDir dir;
  std::filesystem::copy(kSampleIssue, dir.path(), std::filesystem::copy_options::recursive);
  // KEPTX.KJL has a letter where the others have a digit or nothing, and the exact output below
  // shows that it is not listed. The names are written in another order than the one the output
  // must have.
  for (const char* name : {"UNREAD.KJL", "UNREAD3.CFG", "KEPT.KJL", "KEPT9.KJL", "KEPTX.KJL"}) {
    dir.Write(name, "x");
  }
  test::RunResult result = test::RunTool({"check", dir.path()});
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_EQ(result.out,
            "KEPT.KJL: kept aside: bookmarks that the reader's next run takes in\n"
            "KEPT9.KJL: kept aside: bookmarks that the reader's next run takes in\n"
            "UNREAD.KJL: kept aside: a ZARA10.KJL that could not be read\n"
            "UNREAD3.CFG: kept aside: a ZARA10.CFG that could not be read\n"
            "ok: 40 articles, 17 pictures\n");
}

}  // namespace
