// zara10-tool pack: UTF-8 text to an article file.
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

// Adds a plain "s" for any count but one, so 1 gives "1 problem" and 0 gives "0 problems"; nouns
// with an irregular plural do not fit.
std::string Counted(size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void ReportProblems(const std::string& path, const PackReport& report) {
  const std::string where = platform::ShownName(path);
  for (const PackProblem& problem : report.problems) {
    Say(where + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
        problem.message);
  }
  // The list can hold fewer problems than were counted: with 25 counted and 20 listed, this line
  // says "and 5 more".
  if (report.problem_count > report.problems.size()) {
    Say(where + ": and " + std::to_string(report.problem_count - report.problems.size()) + " more");
  }
  Say(where + ": " + Counted(report.problem_count, "problem") + "; nothing written");
}

}  // namespace

// Needs two paths, input then output. Trouble with the input or its text returns kExitRefused,
// trouble writing returns kExitFailed. The output is written only after PackArticle succeeds,
// which keeps ReportProblems' "nothing written" true.
int RunPack(const Invocation& invocation) {
  PackOptions options;
  options.wrap = invocation.Has("--wrap");
  options.transliterate = invocation.Has("--transliterate");
  const std::vector<std::string>& paths = invocation.paths;
  std::string text, error;
  if (!ReadFileBytes(paths[0], text, error)) {
    Say(error);
    return kExitRefused;
  }
  std::string article;
  PackReport report;
  if (!PackArticle(text, options, article, report)) {
    ReportProblems(paths[0], report);
    return kExitRefused;
  }
  if (!WriteFileBytes(paths[1], article, error)) {
    Say(error);
    return kExitFailed;
  }
  if (options.transliterate) {
    Say(platform::ShownName(paths[0]) + ": " + Counted(report.transliterated, "character") +
        " transliterated");
  }
  return 0;
}

}  // namespace tool
