// zara10-tool pack: UTF-8 text to an article file.
#include <cstdio>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"

namespace tool {
namespace {

constexpr int kExitRefused = 2;
constexpr int kExitFailed = 1;

int Usage() {
  std::fprintf(
      stderr,
      "usage: zara10-tool pack [--wrap] IN.txt OUT.DAT\n"
      "  Turns UTF-8 text (LF or CR LF line ends) into an article file.\n"
      "  Every character must be in the reader's code page (437 with\n"
      "  \xC3\x8D \xC3\x81 \xC5\x91 \xC5\xB1 at 8Dh 8Fh 93h 96h). Two codes cannot be stored:\n"
      "  0 (the second blank) and 127 (\xE2\x8C\x82). A line may hold 80 characters;\n"
      "  --wrap breaks longer lines at the last blank that fits.\n");
  return kExitRefused;
}

int Pack(const std::vector<std::string>& args) {
  bool wrap = false;
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (arg == "--wrap") {
      wrap = true;
    } else if (arg == "--help" || (arg.size() > 1 && arg[0] == '-')) {
      return Usage();
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) return Usage();

  std::string text, error;
  if (!ReadFileBytes(paths[0], text, error)) {
    std::fprintf(stderr, "zara10-tool pack: %s\n", error.c_str());
    return kExitFailed;
  }
  std::string article;
  PackProblem problem;
  if (!PackArticle(text, wrap, article, problem)) {
    std::fprintf(stderr, "zara10-tool pack: %s:%zu:%zu: %s\n", paths[0].c_str(), problem.line,
                 problem.column, problem.message.c_str());
    return kExitRefused;
  }
  if (!WriteFileBytes(paths[1], article, error)) {
    std::fprintf(stderr, "zara10-tool pack: %s\n", error.c_str());
    return kExitFailed;
  }
  return 0;
}

const ToolCommand kPack("pack", "pack [--wrap] IN.txt OUT.DAT",
                        "UTF-8 text to an article file; refuses characters outside the code "
                        "page, codes 0 and 127 (\xE2\x8C\x82), lines over 80 without --wrap",
                        Pack);

}  // namespace
}  // namespace tool
