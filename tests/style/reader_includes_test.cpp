// The shape of the code, kept by its includes:
// - every include of one folder of src/ by another is an edge of the
//   whitelist below, so that no cycle between folders can come back;
// - the reader's code reaches, through any chain of includes, neither the
//   frontend boundary, nor the machine's inside, nor the renderer;
// - no frontend includes the machine's inside;
// - the reader includes no library header but the plain ones that
//   common/forbidden.h lists (which poisons host I/O, time and exit), and
//   that header really turns their use into a compile error.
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

// Which folders of src/ each folder may include ("" is src/ itself: main).
const std::map<std::string, std::set<std::string>> kAllowedEdges = {
    {"", {"platform", "shell"}},
    {"common", {}},
    {"mouse", {"platform"}},
    {"picture", {"common", "mouse", "platform"}},
    {"screen", {"common", "mouse", "platform"}},
    {"editor", {"common", "screen", "mouse", "platform"}},
    {"viewer", {"common", "screen", "picture", "mouse", "platform"}},
    {"menu", {"common", "screen", "viewer", "mouse", "platform"}},
    {"shell", {"common", "screen", "menu", "viewer", "editor", "picture", "mouse", "platform"}},
    {"platform", {}},
    {"platform/font", {}},
    {"platform/headless", {"platform"}},
    {"platform/term", {"platform"}},
    {"platform/sdl", {"platform"}},
    {"platform/web", {"platform"}},
};
const std::set<std::string> kReaderFolders = {"common", "shell",  "screen",  "menu",
                                              "viewer", "editor", "picture", "mouse"};
const std::set<std::string> kFrontendFolders = {"platform/headless", "platform/term",
                                                "platform/sdl", "platform/web"};
// Reader code sees the machine only through runtime.h and the device headers.
const std::set<std::string> kBannedForReader = {"platform/frontend.h",
                                                "platform/machine_internal.h", "platform/render.h"};
const std::set<std::string> kBannedForFrontends = {"platform/machine_internal.h"};

// Sources by their path under src/ ("menu/run_menu.cpp"), with their text.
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
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string TopFolder(const std::string& folder) {
  return folder.substr(0, folder.find('/'));
}

bool IsReader(const std::string& folder) {
  return kReaderFolders.count(TopFolder(folder)) > 0;
}

// Every header of src/ that a file reaches through chains of includes.
std::set<std::string> Reached(const Sources& sources, const std::string& path) {
  std::set<std::string> reached;
  std::vector<std::string> open = {path};
  while (!open.empty()) {
    std::string next = open.back();
    open.pop_back();
    auto found = sources.find(next);
    if (found == sources.end()) continue;
    for (const Include& include : IncludesOf(found->second)) {
      if (!include.system && reached.insert(include.header).second) open.push_back(include.header);
    }
  }
  return reached;
}

// One line per rule broken; empty when the sources keep every rule.
std::vector<std::string> Violations(const Sources& sources,
                                    const std::set<std::string>& allowed_system) {
  std::vector<std::string> found;
  for (const auto& [path, text] : sources) {
    std::string folder = FolderOf(path);
    auto edges = kAllowedEdges.find(folder);
    if (edges == kAllowedEdges.end()) {
      found.push_back(path + ": folder " + folder + " is not in the whitelist");
      continue;
    }
    for (const Include& include : IncludesOf(text)) {
      if (include.system) {
        if (IsReader(folder) && !allowed_system.count(include.header)) {
          found.push_back(path + ": <" + include.header + ">");
        }
        continue;
      }
      std::string target = FolderOf(include.header);
      if (target != folder && !edges->second.count(target)) {
        found.push_back(path + ": " + (folder.empty() ? "src" : folder) + " -> " + target);
      }
    }
    const std::set<std::string>* banned = IsReader(folder)                 ? &kBannedForReader
                                          : kFrontendFolders.count(folder) ? &kBannedForFrontends
                                                                           : nullptr;
    if (!banned) continue;
    for (const std::string& header : Reached(sources, path)) {
      if (banned->count(header)) found.push_back(path + ": reaches " + header);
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
  for (const Include& include : IncludesOf(ReadFile(kSourceDir + "/common/forbidden.h"))) {
    if (include.system) allowed.insert(include.header);
  }
  return allowed;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(Includes, TheSourcesKeepTheWhitelistAndTheBoundary) {
  Sources sources = TheSources();
  ASSERT_GT(sources.size(), 100u);
  std::set<std::string> allowed = AllowedSystemHeaders();
  ASSERT_TRUE(allowed.count("cstdint"));
  EXPECT_EQ(Joined(Violations(sources, allowed)), "");
}

// The checker on sources made to break each rule: the failures it reports.
TEST(Includes, AFixtureBreakingEachRuleFails) {
  Sources sources = {
      {"platform/frontend.h", ""},
      {"platform/machine_internal.h", "#include \"platform/frontend.h\"\n"},
      {"platform/machine.h", "#include \"platform/frontend.h\"\n"},
      {"platform/runtime.h", "#include <string>\n"},
      {"common/types.h", "#include <cstdint>\n"},
      {"shell/shell.h", "#include \"common/types.h\"\n"},
      // A reader file that reaches the boundary through a platform header.
      {"viewer/bad_chain.cpp", "#include \"platform/machine.h\"\n"},
      // A reader file that reaches back into the shell: a cycle.
      {"screen/bad_edge.cpp", "#include \"shell/shell.h\"\n#include \"platform/runtime.h\"\n"},
      // A reader file that opens host files itself.
      {"picture/bad_library.cpp", "#include <cstdio>\n#include <cstdint>\n"},
      // A frontend inside the machine.
      {"platform/term/bad_frontend.cpp", "#include \"platform/machine_internal.h\"\n"},
      // A folder nobody has placed.
      {"gadget/new.cpp", "#include \"common/types.h\"\n"},
  };
  std::vector<std::string> expected = {
      "gadget/new.cpp: folder gadget is not in the whitelist",
      "picture/bad_library.cpp: <cstdio>",
      "platform/term/bad_frontend.cpp: reaches platform/machine_internal.h",
      "screen/bad_edge.cpp: screen -> shell",
      "viewer/bad_chain.cpp: reaches platform/frontend.h",
  };
  EXPECT_EQ(Violations(sources, {"cstdint", "string"}), expected);
  // And each file alone passes once its fault is gone.
  sources["viewer/bad_chain.cpp"] = "#include \"platform/runtime.h\"\n";
  sources["screen/bad_edge.cpp"] = "#include \"common/types.h\"\n";
  sources["picture/bad_library.cpp"] = "#include <cstdint>\n";
  sources["platform/term/bad_frontend.cpp"] = "#include \"platform/frontend.h\"\n";
  sources.erase("gadget/new.cpp");
  EXPECT_EQ(Joined(Violations(sources, {"cstdint", "string"})), "");
}

// Compiles a reader file as the build does, with forbidden.h in front.
test::RunResult CompileAsReader(const test::ScratchDir& dir, const std::string& source) {
  dir.Write("reader.cpp", source);
  return test::RunProgram({ZARA10_CXX, "-std=c++20", "-fsyntax-only", "-I", kSourceDir, "-include",
                           kSourceDir + "/common/forbidden.h", dir / "reader.cpp"});
}

TEST(Includes, ForbiddenNamesAreCompileErrorsInReaderCode) {
  test::ScratchDir dir;
  test::RunResult clean = CompileAsReader(dir, R"(#include <cstring>
#include "platform/runtime.h"
int Length(const char* text) { return static_cast<int>(std::strlen(text)); }
)");
  EXPECT_EQ(clean.exit_code, 0) << clean.err;
  for (const char* body : {"void F() { std::FILE* f = std::fopen(\"x\", \"r\"); (void)f; }",
                           "long F() { return std::time(nullptr); }", "void F() { std::exit(1); }",
                           "const char* F() { return std::getenv(\"HOME\"); }"}) {
    test::RunResult run = CompileAsReader(dir, std::string("#include <cstdlib>\n") + body + "\n");
    EXPECT_NE(run.exit_code, 0) << body;
    EXPECT_NE(run.err.find("poisoned"), std::string::npos) << body << "\n" << run.err;
  }
}

}  // namespace
