// The installed program: installed into a temporary prefix, then
// zara10 from there in an empty directory opens the installed sample issue
// and keeps its state under XDG_STATE_HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

#ifdef WINDOW_PROBE
constexpr bool kWindowBuilt = true;
#else
constexpr bool kWindowBuilt = false;
#endif

TEST(Install, InstalledReaderOpensSampleIssueAndKeepsStateInXdgStateHome) {
  test::ScratchDir prefix, work, state;
  test::RunResult install = test::InstallBuild(prefix.path());
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  for (const char* file :
       {"bin/zara10", "bin/zara10-tool", "share/man/man1/zara10.1.gz",
        "share/man/man1/zara10-tool.1.gz", "share/zara10/issue/DAT/BEVEZET.DAT",
        "share/zara10/issue/GFX/LOG.PCX", "share/doc/zara10/copyright",
        "share/doc/zara10/changelog.gz", "share/doc/zara10/README.md",
        "share/doc/zara10/docs/reading.md", "share/doc/zara10/docs/top-menu.png"}) {
    EXPECT_TRUE(prefix.Exists(file)) << file;
  }
  // The desktop entry opens the window: it comes with the window frontend.
  for (const char* file :
       {"share/applications/zara10.desktop", "share/icons/hicolor/16x16/apps/zara10.png",
        "share/icons/hicolor/256x256/apps/zara10.png",
        "share/metainfo/org.example.zara10.metainfo.xml"}) {
    EXPECT_EQ(prefix.Exists(file), kWindowBuilt) << file;
  }
  EXPECT_FALSE(prefix.Exists("lib/debug")) << "debug symbols only go into their package";

  // Begin, a bookmark in slot 1 at the second line, out, and End.
  work.Write("script.txt", "'S' 'N' Enter Down Ctrl-F1 screen begin.txt Esc Esc");
  test::RunResult run =
      test::RunProgram({"/usr/bin/env", "XDG_STATE_HOME=" + state.path(), prefix / "bin/zara10",
                        "--frontend=headless", "--script=script.txt"},
                       "", work.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(work.Read("begin.txt").find("Kvarn Ultra X."), std::string::npos);
  EXPECT_NE(work.Read("begin.txt").find("Begin"), std::string::npos);

  std::string bookmarks = state.Read("zara10/ZARA10.KJL");
  ASSERT_EQ(bookmarks.size(), 50u);
  EXPECT_EQ(bookmarks[0], 1) << "slot 1 names the entry Begin";
  EXPECT_EQ(bookmarks[1], 2) << "at line 2";
  EXPECT_FALSE(work.Exists("ZARA10.KJL")) << "nothing is written where the program was started";
  EXPECT_FALSE(prefix.Exists("share/zara10/issue/ZARA10.KJL"));
}

}  // namespace

namespace {

std::string Cpack() {
  std::string cmake = ZARA10_CMAKE;
  return cmake.substr(0, cmake.rfind('/') + 1) + "cpack";
}

// Lines of a checker's output that begin with one of the prefixes.
std::string LinesStartingWith(const std::string& text,
                              std::initializer_list<const char*> prefixes) {
  std::string found, line;
  std::istringstream lines(text);
  while (std::getline(lines, line)) {
    for (const char* prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) found += line + "\n";
    }
  }
  return found;
}

// The Debian packages as Debian's own tools check them: lintian finds no
// error and no warning, and what desktops and software centres read
// validates.
TEST(Install, CpackMakesPackagesThatDebiansCheckersAccept) {
  // cpack installs through the build's install script, after running the
  // build's preinstall step, which for a Makefile project rebuilds whatever
  // is out of date, while other tests run the build's programs. It packs
  // from a staged install project instead (nothing written into the
  // build), and is told a generator that has no such step: it packs what
  // is built, as it is.
  test::ScratchDir out, stage;
  ASSERT_EQ(test::StageInstall(stage.path()).exit_code, 0);
  test::RunResult made =
      test::RunProgram({Cpack(), "--config", std::string(ZARA10_BUILD_DIR) + "/CPackConfig.cmake",
                        "-D", "CPACK_INSTALL_CMAKE_PROJECTS=" + stage.path() + ";zara10;ALL;/",
                        "-D", "CPACK_CMAKE_GENERATOR=Ninja", "-B", out.path()});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  std::string deb = out / "zara10_" ZARA10_VERSION "_amd64.deb";
  std::string dbgsym = out / "zara10-dbgsym_" ZARA10_VERSION "_amd64.deb";
  std::vector<std::string> lint = {"/usr/bin/lintian", "--pedantic", deb};
  std::vector<std::string> packages = {};
#ifdef WINDOW_PROBE
  packages.push_back("zara10-window_");
#endif
  // Debug symbols are packaged by builds that have them, and only there.
  if (ZARA10_DEBUG_PACKAGES) {
    packages.push_back("zara10-dbgsym_");
#ifdef WINDOW_PROBE
    packages.push_back("zara10-window-dbgsym_");
#endif
  } else {
    EXPECT_FALSE(std::filesystem::exists(dbgsym)) << dbgsym;
  }
  for (const std::string& package : packages) {
    lint.push_back(out / (package + ZARA10_VERSION + "_amd64.deb"));
    EXPECT_TRUE(std::filesystem::exists(lint.back())) << lint.back();
  }

  test::RunResult lintian = test::RunProgram(lint);
  EXPECT_EQ(LinesStartingWith(lintian.out, {"E:", "W:"}), "") << lintian.out;

  test::RunResult listing = test::RunProgram({"/usr/bin/dpkg-deb", "-c", deb});
  ASSERT_EQ(listing.exit_code, 0) << listing.err;
  for (const char* file :
       {"./usr/bin/zara10", "./usr/bin/zara10-tool", "./usr/share/man/man1/zara10.1.gz",
        "./usr/share/zara10/issue/DAT/BEVEZET.DAT", "./usr/share/zara10/issue/GFX/LOG.PCX",
        "./usr/share/doc/zara10/copyright", "./usr/share/doc/zara10/docs/benchmarks.md"}) {
    EXPECT_NE(listing.out.find(file), std::string::npos) << file;
  }
  if (ZARA10_DEBUG_PACKAGES) {
    test::RunResult symbols = test::RunProgram({"/usr/bin/dpkg-deb", "-c", dbgsym});
    EXPECT_NE(symbols.out.find("./usr/lib/debug/.build-id/"), std::string::npos) << symbols.out;
  }

  test::ScratchDir root;
  ASSERT_EQ(test::RunProgram({"/usr/bin/dpkg-deb", "-x", deb, root.path()}).exit_code, 0);
  if (kWindowBuilt) {
    test::RunResult desktop = test::RunProgram(
        {"/usr/bin/desktop-file-validate", root / "usr/share/applications/zara10.desktop"});
    EXPECT_EQ(desktop.exit_code, 0) << desktop.out << desktop.err;
    EXPECT_EQ(desktop.out + desktop.err, "");
    test::RunResult appstream =
        test::RunProgram({"/usr/bin/appstreamcli", "validate", "--no-net", "--pedantic",
                          root / "usr/share/metainfo/org.example.zara10.metainfo.xml"});
    EXPECT_EQ(appstream.exit_code, 0) << appstream.out << appstream.err;
  }
  // Debian's own parser of machine-readable copyright files, in strict
  // mode: every field known, every licence of a Files paragraph spelt out.
  test::RunResult copyright = test::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "from debian.copyright import Copyright, FilesParagraph, LicenseParagraph\n"
       "c = Copyright(open(sys.argv[1], encoding='utf-8'), strict=True)\n"
       "texts = {p.license.synopsis for p in c.all_paragraphs() if isinstance(p, "
       "LicenseParagraph)}\n"
       "for p in c.all_files_paragraphs():\n"
       "    for name in p.license.synopsis.replace(' and ', ' or ').split(' or '):\n"
       "        assert name in texts, name\n"
       "print(len(list(c.all_files_paragraphs())))\n",
       root / "usr/share/doc/zara10/copyright"});
  EXPECT_EQ(copyright.exit_code, 0) << copyright.err;
  EXPECT_EQ(copyright.out, "3\n");
}

}  // namespace
