// zara10-tool unpack: an article file back to UTF-8 text.
#include <cstdio>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"

namespace tool {
namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

int Usage() {
  std::fprintf(stderr,
               "usage: zara10-tool unpack IN.DAT [OUT.txt]\n"
               "  Writes the lines of an article file as UTF-8 with LF line ends,\n"
               "  to OUT.txt or, without it, to standard output.\n");
  return kExitUsage;
}

int Unpack(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') return Usage();
  }
  if (args.empty() || args.size() > 2) return Usage();

  std::string article, error;
  if (!ReadFileBytes(args[0], article, error)) {
    std::fprintf(stderr, "zara10-tool unpack: %s\n", error.c_str());
    return kExitFailed;
  }
  std::vector<size_t> long_lines;
  std::string text = UnpackArticle(article, &long_lines);
  for (size_t line : long_lines) {
    std::fprintf(stderr,
                 "zara10-tool unpack: %s:%zu: longer than %zu characters; the reader shows "
                 "only the first %zu\n",
                 args[0].c_str(), line, kArticleWidth, kArticleWidth);
  }
  if (args.size() == 1) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout)) {
      std::fprintf(stderr, "zara10-tool unpack: cannot write to standard output\n");
      return kExitFailed;
    }
    return 0;
  }
  if (!WriteFileBytes(args[1], text, error)) {
    std::fprintf(stderr, "zara10-tool unpack: %s\n", error.c_str());
    return kExitFailed;
  }
  return 0;
}

const ToolCommand kUnpack("unpack", "unpack IN.DAT [OUT.txt]",
                          "an article file to UTF-8 text (standard output without OUT.txt)",
                          Unpack);

}  // namespace
}  // namespace tool
