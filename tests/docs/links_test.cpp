// The overview and the guides point into one another: every relative link
// leads to a file of the tree and every #fragment to a heading of the file
// it names, as a Markdown viewer makes anchors of headings. Text moves
// between the guides, and a link left behind would lead nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kSource = ZARA10_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fenced code blocks and indented lines hold examples, not links or headings.
std::string WithoutCode(const std::string& text) {
  std::string kept, line;
  std::istringstream lines(text);
  bool fenced = false;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    if (fenced || line.rfind("    ", 0) == 0) continue;
    kept += line + "\n";
  }
  return kept;
}

// A heading's anchor as Markdown viewers make it: lower case, spaces as
// hyphens, punctuation but hyphens and underscores dropped.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (unsigned char c : heading) {
    if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c - 'A' + 'a');
    } else if (c == ' ') {
      anchor += '-';
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c >= 0x80) {
      anchor += static_cast<char>(c);
    }
  }
  return anchor;
}

std::vector<fs::path> Documents() {
  std::vector<fs::path> documents = {"README.md"};
  for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") documents.push_back("docs" / entry.path().filename());
  }
  return documents;
}

std::set<std::string> Anchors(const fs::path& document) {
  std::set<std::string> anchors;
  std::string text = WithoutCode(ReadFile(kSource / document));
  static const std::regex heading(R"(^#+ +(.*?) *$)", std::regex::multiline);
  for (std::sregex_iterator it(text.begin(), text.end(), heading), end; it != end; ++it) {
    anchors.insert(Anchor((*it)[1]));
  }
  return anchors;
}

TEST(Documentation, EveryLinkBetweenTheGuidesLeadsSomewhere) {
  static const std::regex link(R"(\]\(([^)\s]+)\))");
  int links = 0;
  for (const fs::path& document : Documents()) {
    std::string text = WithoutCode(ReadFile(kSource / document));
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      std::string target = (*it)[1];
      if (std::regex_search(target, std::regex("^[a-z]+:"))) continue;  // https:, mailto:
      ++links;
      std::string path = target.substr(0, target.find('#'));
      fs::path file = path.empty() ? document : (document.parent_path() / path).lexically_normal();
      if (!fs::exists(kSource / file)) {
        ADD_FAILURE() << document << ": " << target << " names no file";
        continue;
      }
      if (target.find('#') == std::string::npos) continue;
      std::string fragment = target.substr(target.find('#') + 1);
      EXPECT_TRUE(Anchors(file).count(fragment))
          << document << ": " << target << " names no heading of " << file;
    }
  }
  EXPECT_GT(links, 0) << "the README links to its guides";
}

// Every guide is reachable from the overview.
TEST(Documentation, TheReadmeLinksToEveryGuide) {
  std::string readme = ReadFile(kSource / "README.md");
  for (const fs::path& document : Documents()) {
    if (document == "README.md") continue;
    EXPECT_NE(readme.find("](" + document.string()), std::string::npos) << document;
  }
}

}  // namespace
