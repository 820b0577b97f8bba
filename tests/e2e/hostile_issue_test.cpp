// The reader, check and export through a hostile issue folder: every step
// ends in bounded time with its documented exit code, nothing from outside
// the folder reaches a screen, a printout or an export, and memory stays
// bounded although two files are 4 GiB.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/hostile_issue.h"
#include "e2e/nothing_lost_support.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under dir that holds the marker.
std::vector<std::string> Holding(const std::string& dir, const std::string& marker) {
  std::vector<std::string> found;
  for (const auto& file : fs::recursive_directory_iterator(dir)) {
    if (file.is_symlink() || !file.is_regular_file() || file.file_size() > (64 << 20)) continue;
    if (Slurp(file.path()).find(marker) != std::string::npos) found.push_back(file.path());
  }
  return found;
}

// Bookmarks 1..n at line 1 of these entries.
std::string Bookmarks(const std::vector<int>& entries) {
  std::string bytes(50, '\0');
  for (size_t slot = 0; slot < entries.size() && slot < 10; ++slot) {
    bytes[slot * 5] = static_cast<char>(entries[slot]);
    bytes[slot * 5 + 1] = 1;
  }
  return bytes;
}

// The title picture, then each bookmarked article: shown, printed, its
// picture asked for, left.
std::string Script(size_t articles, const std::string& tag) {
  std::string script = "'S' 'V' Space\n";
  for (size_t i = 1; i <= articles; ++i) {
    std::string n = std::to_string(i);
    script += "Alt-F" + n + " screen " + tag + n + ".txt 'P' 'K' Space Esc\n";
  }
  return script;
}

void RunReader(const hostile::HostileIssue& made, const std::vector<int>& entries,
               const std::string& tag, int seed) {
  SCOPED_TRACE("reader run " + tag);
  std::ofstream(made.issue + "/ZARA10.KJL", std::ios::binary) << Bookmarks(entries);
  std::ofstream(made.issue + "/" + tag + ".txt") << Script(entries.size(), tag);
  reliability::ChildSetup setup;
  setup.as_nobody = reliability::Root();  // so that mode 000 keeps the file from it
  reliability::Reader reader(made.issue, made.issue + "/" + tag + ".txt",
                             {"--seed=" + std::to_string(seed)}, setup);
  ASSERT_TRUE(reader.Wait(60000)) << "the reader hangs";
  EXPECT_EQ(reader.exit_code(), 0) << reader.err();
  EXPECT_EQ(reader.err().find(made.marker), std::string::npos);
  for (size_t i = 1; i <= entries.size(); ++i) {
    EXPECT_TRUE(fs::exists(made.issue + "/" + tag + std::to_string(i) + ".txt"))
        << "no screen for bookmark " << i;
  }
}

TEST(HostileIssue, NothingOutsideIsReadNothingHangsMemoryStaysBounded) {
  test::ScratchDir scratch;
  // The outside open to whoever runs the reader: only the reader's own
  // care keeps it out.
  fs::permissions(scratch.path(), fs::perms(0755));
  hostile::HostileIssue made = hostile::MakeHostileIssue(scratch.path());
  RunReader(made, made.articles, "a", 1);
  RunReader(made, {66, 67}, "b", 2);  // the articles with hostile pictures
  RunReader(made, {}, "c", 3);
  RunReader(made, {}, "d", 4);
  EXPECT_TRUE(fs::exists(made.issue + "/LPT1.PRN"));
  // Bookmark 1 is the link out: an empty article. Bookmark 9 is a link
  // that stays inside, to another article: shown.
  auto text_rows = [&](const std::string& dump) {
    std::vector<std::string> lines = test::ScreenLines(Slurp(made.issue + "/" + dump));
    std::string text;
    for (size_t row = 1; row + 1 < lines.size(); ++row) text += lines[row];
    return text.find_first_not_of(' ') != std::string::npos;
  };
  EXPECT_FALSE(text_rows("a1.txt"));
  EXPECT_TRUE(text_rows("a9.txt"));

  // The tools, each bounded by timeout(1): 124 would be a hang.
  test::RunResult check =
      test::RunProgram({"timeout", "60", test::ToolBinary(), "check", made.issue});
  EXPECT_EQ(check.exit_code, 1) << check.err;
  for (const char* problem :
       {"DAT\\BEVEZET.DAT (Begin): a link out of the issue folder: DAT/BEVEZET.DAT -> "
        "../../outside/marker.dat",
        "DAT\\ARENA.DAT (Korvenil : Aréna): a link out of the issue folder: OUT -> ../outside",
        "DAT\\KREDICC.DAT (A zárt osztály mostani névsora): a FIFO, not a file",
        "DAT\\CYBNOV.DAT (Ned Vascory : Bosszúszomj): links that go round in a circle",
        "DAT\\CYBNOV2.DAT (Ned Vascory : Fémszál): a socket, not a file",
        "DAT\\CYBNOV3.DAT (Ned Vascory : Tombstone): a link out of the issue folder: "
        "DAT/CYBNOV3.DAT -> /dev/zero",
        "DAT\\ROVID.DAT: line 61 is longer than 80 characters",
        "GFX\\K10CYBER.PCX (title picture): a FIFO, not a file",
        "GFX\\K10MAGUS.PCX (title picture): a link out of the issue folder",
        "GFX\\GNOM.PCX (A gnómokról - Velund): a link out of the issue folder: OUT -> "
        "../outside"}) {
    EXPECT_NE(check.out.find(problem), std::string::npos) << problem << "\n" << check.out;
  }

  std::string web = scratch / "web";
  test::RunResult exported =
      test::RunProgram({"timeout", "60", test::ToolBinary(), "export", made.issue, web});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_NE(exported.err.find("DAT\\BEVEZET.DAT (Begin): left out: a link out"), std::string::npos)
      << exported.err;

  // The marker: never on a screen, in a printout or an export.
  EXPECT_EQ(Holding(made.issue, made.marker), std::vector<std::string>{});
  EXPECT_EQ(Holding(web, made.marker), std::vector<std::string>{});
  EXPECT_EQ(check.out.find(made.marker), std::string::npos);

  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "KiB at the peak of the largest run";
}

}  // namespace
