// The reader's code reaches the machine only through platform/: no host
// file I/O, no terminal or window library, no process control. This keeps
// the reader unaware of which frontend shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

const std::set<std::string> kAllowedSystemHeaders = {
    "algorithm", "array",  "cstddef", "cstdint",  "cstdlib",          "cstring",
    "climits",   "limits", "new",     "optional", "string",           "string_view",
    "utility",   "vector", "numeric", "iterator", "initializer_list", "type_traits"};
const std::set<std::string> kReaderFolders = {"shell",  "screen",  "menu", "viewer",
                                              "editor", "picture", "mouse"};

TEST(ReaderCode, IncludesOnlyThePlatformItsOwnFoldersAndPlainLibraryHeaders) {
  std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  int files = 0;
  for (const std::string& folder : kReaderFolders) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZARA10_SOURCE_DIR) + "/src/" + folder)) {
      ++files;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, include_line)) continue;
        std::string header = match[2];
        if (match[1] == "<") {
          EXPECT_TRUE(kAllowedSystemHeaders.count(header))
              << entry.path() << ": <" << header << ">";
        } else {
          std::string top = header.substr(0, header.find('/'));
          EXPECT_TRUE(top == "platform" || kReaderFolders.count(top))
              << entry.path() << ": \"" << header << "\"";
          EXPECT_EQ(header.find("platform/term"), std::string::npos) << entry.path();
          EXPECT_EQ(header.find("platform/sdl"), std::string::npos) << entry.path();
          EXPECT_EQ(header.find("platform/headless"), std::string::npos) << entry.path();
        }
      }
    }
  }
  EXPECT_GT(files, 30);
}

}  // namespace
