// zara10-tool pack: UTF-8 text to an article file.
#include <cstdio>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"

namespace tool {
namespace {

// Returns the refusal status so that a caller can end the command with it in one statement; --help
// therefore ends with the same status as a wrong argument.
int Usage() {
  std::fprintf(
      stderr,
      "usage: zara10-tool pack [--wrap] [--transliterate] IN.txt OUT.DAT\n"
      "  Turns UTF-8 text (LF or CR LF line ends) into an article file.\n"
      "  Every character must be in the reader's code page (437 with\n"
      "  \xC3\x8D \xC3\x81 \xC5\x91 \xC5\xB1 at 8Dh 8Fh 93h 96h). Two codes cannot be stored:\n"
      "  0 (the second blank) and 127 (\xE2\x8C\x82). Each character that is not is\n"
      "  listed (line, column, character, code point) and nothing is written.\n"
      "  A line may hold 80 characters; --wrap breaks longer lines at the last\n"
      "  blank that fits. --transliterate writes the nearest the code page has\n"
      "  instead (\xC3\x93 to O, \xC5\x90 to \xC3\x96, \xC3\x9A to U, \xC5\xB0 to \xC3\x9C, "
      "typographic quotes to\n"
      "  \" and ', dashes to -, \xE2\x80\xA6 to ..., other Latin letters without their\n"
      "  accents) and says how many characters it changed.\n");
  return kExitRefused;
}

// The report's list may be shorter than its count, so the totals come from problem_count: 130
// problems with 100 of them listed would end in "and 30 more" and then "130 problems".
void ReportProblems(const std::string& path, const PackReport& report) {
  for (const PackProblem& problem : report.problems) {
    std::fprintf(stderr, "zara10-tool pack: %s:%zu:%zu: %s\n", path.c_str(), problem.line,
                 problem.column, problem.message.c_str());
  }
  // This test also keeps the unsigned subtraction below from wrapping round.
  if (report.problem_count > report.problems.size()) {
    std::fprintf(stderr, "zara10-tool pack: %s: and %zu more\n", path.c_str(),
                 report.problem_count - report.problems.size());
  }
  std::fprintf(stderr, "zara10-tool pack: %s: %zu problem%s; nothing written\n", path.c_str(),
               report.problem_count, report.problem_count == 1 ? "" : "s");
}

}  // namespace

int RunPack(const std::vector<std::string>& args) {
  PackOptions options;
  std::vector<std::string> paths;
  // Options may stand before, between or after the two paths. A lone "-" is too short to be an
  // option and counts as a path; any other unknown word that begins with "-" ends in the usage
  // text.
  for (const std::string& arg : args) {
    if (arg == "--wrap") {
      options.wrap = true;
    } else if (arg == "--transliterate") {
      options.transliterate = true;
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
    return kExitRefused;
  }
  std::string article;
  PackReport report;
  // Returning here, before the output path is touched, is what makes the report's "nothing
  // written" true.
  if (!PackArticle(text, options, article, report)) {
    ReportProblems(paths[0], report);
    return kExitRefused;
  }
  // From here on the input was good, so a failure has the status for failed work instead of the
  // one for refused input.
  if (!WriteFileBytes(paths[1], article, error)) {
    std::fprintf(stderr, "zara10-tool pack: %s\n", error.c_str());
    return kExitFailed;
  }
  // Told after the file is written, and also when the count is 0, so the option leaves a line on
  // every successful run.
  if (options.transliterate) {
    std::fprintf(stderr, "zara10-tool pack: %s: %zu character%s transliterated\n", paths[0].c_str(),
                 report.transliterated, report.transliterated == 1 ? "" : "s");
  }
  return 0;
}

}  // namespace tool
