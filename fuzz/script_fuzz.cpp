// Headless scripts from anywhere: the parser either gives steps the
// frontend can hand out, or one message that names the script and a line.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::headless::ScriptStep> steps;
  std::string error;
  bool ok = platform::headless::ParseScript(text, "fuzz.txt", steps, error);
  if (!ok) {
    FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0);
    return 0;
  }
  FUZZ_CHECK(error.empty());
  int lines = 1;
  for (char ch : text) lines += ch == '\n';
  for (const auto& step : steps) {
    FUZZ_CHECK(step.line >= 1 && step.line <= lines);
    using Kind = platform::headless::ScriptStep::Kind;
    if (step.kind == Kind::Dump) FUZZ_CHECK(!step.path.empty());
    if (step.kind != Kind::Input) continue;
    // The frontend hands out events[0] .. events.back(); only the last one
    // lets the program go on alone.
    FUZZ_CHECK(!step.events.empty());
    for (size_t i = 0; i < step.events.size(); ++i) {
      FUZZ_CHECK(step.events[i].more == (i + 1 < step.events.size()));
    }
  }
  return 0;
}
