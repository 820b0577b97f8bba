// The shape of the code: three layers (the reader, the emulated PC, the
// frontends), kept two ways.
// - By the compiler: each layer's target has only the include roots of what
//   it may use, so a reader file that names a frontend's or the machine's
//   inside header does not compile. The fixtures below are compiled with
//   the targets' own include paths.
// - By the include graph: every include of one unit by another is an edge of
//   the whitelist below (so no cycle between folders comes back), the
//   reader reaches no header of the PC's port, the machine's inside or a
//   frontend through any chain, and the reader includes no library header
//   but the plain ones common/forbidden.h lists (which poisons host I/O,
//   time and exit).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// The units of src/ by path prefix, longest first.
const std::vector<std::pair<std::string, std::string>> kUnitOfPrefix = {
    {"platform/include/platform/", "pc-api"},
    {"platform/port/platform/", "pc-port"},
    {"platform/", "pc"},
    {"frontends/include/frontends/", "frontends"},
    {"frontends/headless/", "headless"},
    {"frontends/terminal/", "terminal"},
    {"frontends/window/", "window"},
    {"frontends/web/", "web"},
    {"frontends/font/", "font"},
    {"frontends/", "frontends"},
    {"reader/common/", "common"},
    {"reader/mouse/", "mouse"},
    {"reader/picture/", "picture"},
    {"reader/screen/", "screen"},
    {"reader/editor/", "editor"},
    {"reader/viewer/", "viewer"},
    {"reader/menu/", "menu"},
    {"reader/shell/", "shell"},
};

// Which units each unit may include ("main" is src/ itself).
const std::map<std::string, std::set<std::string>> kAllowedEdges = {
    {"main", {"pc-api", "pc-port", "frontends", "shell"}},
    {"common", {}},
    {"mouse", {"pc-api"}},
    {"picture", {"common", "mouse", "pc-api"}},
    {"screen", {"common", "mouse", "pc-api"}},
    {"editor", {"common", "screen", "mouse", "pc-api"}},
    {"viewer", {"common", "screen", "picture", "mouse", "pc-api"}},
    {"menu", {"common", "screen", "viewer", "mouse", "pc-api"}},
    {"shell", {"common", "screen", "menu", "viewer", "editor", "picture", "mouse", "pc-api"}},
    {"pc-api", {}},
    {"pc-port", {"pc-api"}},
    {"pc", {"pc-api", "pc-port"}},
    {"frontends", {"pc-api", "pc-port"}},
    {"headless", {"frontends", "pc-api", "pc-port"}},
    {"terminal", {"frontends", "pc-api", "pc-port"}},
    {"window", {"frontends", "pc-api", "pc-port"}},
    {"web", {"frontends", "pc-api", "pc-port"}},
    {"font", {"pc-port"}},  // the table of the Hungarian letters
};
const std::set<std::string> kReaderUnits = {"common", "shell",  "screen",  "menu",
                                            "viewer", "editor", "picture", "mouse"};
const std::set<std::string> kFrontendUnits = {"frontends", "headless", "terminal", "window", "web"};
// Where a quoted include is looked for after the including file's folder:
// the include roots of the layers.
const std::vector<std::string> kRoots = {"reader/", "platform/include/", "platform/port/",
                                         "frontends/include/"};

// Sources by their path under src/ ("reader/menu/run_menu.cpp"), with their text.
using Sources = std::map<std::string, std::string>;

struct Include {
  bool system = false;
  std::string header;
};

std::vector<Include> IncludesOf(const std::string& text) {
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, include_line)) {
      includes.push_back({match[1] == "<", match[2]});
    }
  }
  return includes;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string UnitOf(const std::string& path) {
  for (const auto& [prefix, unit] : kUnitOfPrefix) {
    if (path.rfind(prefix, 0) == 0) return unit;
  }
  return path.find('/') == std::string::npos ? "main" : "?" + FolderOf(path);
}

// The file a quoted include names, as a path under src/; "" when it is none
// of the sources (generated, or a library's).
std::string Resolve(const Sources& sources, const std::string& from, const std::string& header) {
  std::string beside =
      std::filesystem::path(FolderOf(from) + header).lexically_normal().generic_string();
  if (sources.count(beside)) return beside;
  for (const std::string& root : kRoots) {
    if (sources.count(root + header)) return root + header;
  }
  return "";
}

// Every source file a file reaches through chains of includes.
std::set<std::string> Reached(const Sources& sources, const std::string& path) {
  std::set<std::string> reached;
  std::vector<std::string> open = {path};
  while (!open.empty()) {
    std::string next = open.back();
    open.pop_back();
    for (const Include& include : IncludesOf(sources.at(next))) {
      if (include.system) continue;
      std::string target = Resolve(sources, next, include.header);
      if (!target.empty() && reached.insert(target).second) open.push_back(target);
    }
  }
  return reached;
}

// What a unit may not reach through any chain of includes.
bool Banned(const std::string& unit, const std::string& target_unit) {
  if (kReaderUnits.count(unit)) {
    return target_unit == "pc-port" || target_unit == "pc" || kFrontendUnits.count(target_unit);
  }
  if (kFrontendUnits.count(unit)) return target_unit == "pc";
  return false;
}

// One line per rule broken; empty when the sources keep every rule.
std::vector<std::string> Violations(const Sources& sources,
                                    const std::set<std::string>& allowed_system) {
  std::vector<std::string> found;
  for (const auto& [path, text] : sources) {
    std::string unit = UnitOf(path);
    auto edges = kAllowedEdges.find(unit);
    if (edges == kAllowedEdges.end()) {
      found.push_back(path + ": folder " + FolderOf(path) + " is in no layer");
      continue;
    }
    for (const Include& include : IncludesOf(text)) {
      if (include.system) {
        if (kReaderUnits.count(unit) && !allowed_system.count(include.header)) {
          found.push_back(path + ": <" + include.header + ">");
        }
        continue;
      }
      std::string target = Resolve(sources, path, include.header);
      if (target.empty()) continue;
      std::string target_unit = UnitOf(target);
      if (target_unit != unit && !edges->second.count(target_unit)) {
        found.push_back(path + ": " + unit + " -> " + target_unit);
      }
    }
    for (const std::string& reached : Reached(sources, path)) {
      if (Banned(unit, UnitOf(reached))) found.push_back(path + ": reaches " + reached);
    }
  }
  return found;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kSourceDir = std::string(ZARA10_SOURCE_DIR) + "/src";

Sources TheSources() {
  Sources sources;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir)) {
    std::string ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    sources[std::filesystem::relative(entry.path(), kSourceDir).generic_string()] =
        ReadFile(entry.path());
  }
  return sources;
}

// The plain library headers the reader may include: those forbidden.h includes.
std::set<std::string> AllowedSystemHeaders() {
  std::set<std::string> allowed;
  for (const Include& include : IncludesOf(ReadFile(kSourceDir + "/reader/common/forbidden.h"))) {
    if (include.system) allowed.insert(include.header);
  }
  return allowed;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(Layers, TheSourcesKeepTheWhitelistAndTheBoundary) {
  Sources sources = TheSources();
  ASSERT_GT(sources.size(), 100u);
  std::set<std::string> allowed = AllowedSystemHeaders();
  ASSERT_TRUE(allowed.count("cstdint"));
  EXPECT_EQ(Joined(Violations(sources, allowed)), "");
}

// The checker on sources made to break each rule: the failures it reports.
TEST(Layers, AFixtureBreakingEachRuleFails) {
  Sources sources = {
      {"platform/port/platform/frontend.h", ""},
      {"platform/machine_internal.h", "#include \"platform/frontend.h\"\n"},
      {"platform/port/platform/machine.h", "#include \"platform/frontend.h\"\n"},
      {"platform/include/platform/runtime.h", "#include <string>\n"},
      {"reader/common/types.h", "#include <cstdint>\n"},
      {"reader/shell/shell.h", "#include \"common/types.h\"\n"},
      {"frontends/include/frontends/render.h", "#include \"platform/frontend.h\"\n"},
      // A reader file that reaches the port through a header of its own.
      {"reader/viewer/bad_chain.h", "#include \"platform/machine.h\"\n"},
      {"reader/viewer/bad_chain.cpp", "#include \"bad_chain.h\"\n"},
      // A reader file that reaches back into the shell: a cycle.
      {"reader/screen/bad_edge.cpp",
       "#include \"shell/shell.h\"\n#include \"platform/runtime.h\"\n"},
      // A reader file that opens host files itself.
      {"reader/picture/bad_library.cpp", "#include <cstdio>\n#include <cstdint>\n"},
      // A frontend inside the machine.
      {"frontends/terminal/bad_frontend.cpp", "#include \"../../platform/machine_internal.h\"\n"},
      // A folder nobody has placed.
      {"gadget/new.cpp", "#include \"common/types.h\"\n"},
  };
  std::vector<std::string> expected = {
      "frontends/terminal/bad_frontend.cpp: terminal -> pc",
      "frontends/terminal/bad_frontend.cpp: reaches platform/machine_internal.h",
      "gadget/new.cpp: folder gadget/ is in no layer",
      "reader/picture/bad_library.cpp: <cstdio>",
      "reader/screen/bad_edge.cpp: screen -> shell",
      "reader/viewer/bad_chain.cpp: reaches platform/port/platform/frontend.h",
      "reader/viewer/bad_chain.cpp: reaches platform/port/platform/machine.h",
      "reader/viewer/bad_chain.h: viewer -> pc-port",
      "reader/viewer/bad_chain.h: reaches platform/port/platform/frontend.h",
      "reader/viewer/bad_chain.h: reaches platform/port/platform/machine.h",
  };
  EXPECT_EQ(Violations(sources, {"cstdint", "string"}), expected);
  // And each file alone passes once its fault is gone.
  sources["reader/viewer/bad_chain.h"] = "#include \"platform/runtime.h\"\n";
  sources["reader/screen/bad_edge.cpp"] = "#include \"common/types.h\"\n";
  sources["reader/picture/bad_library.cpp"] = "#include <cstdint>\n";
  sources.erase("gadget/new.cpp");
  sources.erase("frontends/terminal/bad_frontend.cpp");
  EXPECT_EQ(Joined(Violations(sources, {"cstdint", "string"})), "");
}

// The include paths of a target as the build gives its compiler (set by
// the build, ':' between them).
std::vector<std::string> IncludeFlags(const std::string& joined) {
  std::vector<std::string> flags;
  std::istringstream in(joined);
  for (std::string dir; std::getline(in, dir, ':');) {
    if (!dir.empty()) flags.push_back("-I" + dir);
  }
  return flags;
}

// Compiles one file with a target's include paths (and, for the reader,
// forbidden.h in front, as the build does).
test::RunResult Compile(const test::ScratchDir& dir, const std::string& includes, bool reader,
                        const std::string& source) {
  dir.Write("unit.cpp", source);
  std::vector<std::string> argv = {ZARA10_CXX, "-std=c++20", "-fsyntax-only"};
  for (const std::string& flag : IncludeFlags(includes)) argv.push_back(flag);
  if (reader) {
    argv.push_back("-include");
    argv.push_back(kSourceDir + "/reader/common/forbidden.h");
  }
  argv.push_back(dir / "unit.cpp");
  return test::RunProgram(argv);
}

struct Fixture {
  const char* header;
  bool compiles;
};

void ExpectFixtures(const std::string& includes, bool reader, std::vector<Fixture> fixtures) {
  test::ScratchDir dir;
  for (const Fixture& fixture : fixtures) {
    test::RunResult run =
        Compile(dir, includes, reader, std::string("#include \"") + fixture.header + "\"\n");
    if (fixture.compiles) {
      EXPECT_EQ(run.exit_code, 0) << fixture.header << "\n" << run.err;
    } else {
      EXPECT_NE(run.exit_code, 0) << fixture.header;
      // As GCC says it, and as clang does.
      EXPECT_TRUE(run.err.find("No such file or directory") != std::string::npos ||
                  run.err.find("file not found") != std::string::npos)
          << fixture.header << "\n"
          << run.err;
    }
  }
}

TEST(Layers, ReaderCodeCannotIncludeTheMachineOrAFrontend) {
  ExpectFixtures(ZARA10_READER_INCLUDES, true,
                 {
                     {"platform/runtime.h", true},
                     {"platform/keyboard.h", true},
                     {"shell/reader.h", true},
                     {"platform/frontend.h", false},
                     {"platform/machine.h", false},
                     {"platform/codepage.h", false},
                     {"machine_internal.h", false},
                     {"platform/machine_internal.h", false},
                     {"frontends/render.h", false},
                     {"frontends/frontends.h", false},
                     {"headless/script.h", false},
                     {"terminal/key_decoder.h", false},
                     {"window/window_frontend.h", false},
                 });
}

TEST(Layers, AFrontendCannotIncludeTheMachinesInsideOrTheReader) {
  ExpectFixtures(ZARA10_FRONTEND_INCLUDES, false,
                 {
                     {"platform/frontend.h", true},
                     {"frontends/render.h", true},
                     {"frontends/pc_keys.h", true},
                     {"machine_internal.h", false},
                     {"platform/machine_internal.h", false},
                     {"shell/reader.h", false},
                     {"viewer/article.h", false},
                 });
}

TEST(Layers, ForbiddenNamesAreCompileErrorsInReaderCode) {
  test::ScratchDir dir;
  test::RunResult clean = Compile(dir, ZARA10_READER_INCLUDES, true, R"(#include <cstring>
#include "platform/runtime.h"
int Length(const char* text) { return static_cast<int>(std::strlen(text)); }
)");
  EXPECT_EQ(clean.exit_code, 0) << clean.err;
  for (const char* body : {"void F() { std::FILE* f = std::fopen(\"x\", \"r\"); (void)f; }",
                           "long F() { return std::time(nullptr); }", "void F() { std::exit(1); }",
                           "const char* F() { return std::getenv(\"HOME\"); }"}) {
    test::RunResult run = Compile(dir, ZARA10_READER_INCLUDES, true,
                                  std::string("#include <cstdlib>\n") + body + "\n");
    EXPECT_NE(run.exit_code, 0) << body;
    EXPECT_NE(run.err.find("poisoned"), std::string::npos) << body << "\n" << run.err;
  }
}

}  // namespace
