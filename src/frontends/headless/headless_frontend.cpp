// The headless frontend: input from a script, dumps on request, no screen.
// The platform asks for input only at settle points (the program polls or
// waits with nothing pending), so each call takes exactly one script step.
#include <unistd.h>

#include <filesystem>

#include "dumps.h"
#include "frontends/frontends.h"
#include "platform/shown_name.h"
#include "script.h"

namespace platform {
namespace {

using headless::ScriptStep;

// As for a script error found before the start.
constexpr int kFailedDumpExitCode = 2;

// Headless runs own no terminal, so a report goes out at once.
void Report(const std::string& line) {
  std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t put = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend(std::vector<ScriptStep> steps, std::string name, int cell_width)
      : steps_(std::move(steps)), name_(std::move(name)), cell_width_(cell_width) {}

  void Present(const DisplayState& display) override { shown_.Take(display); }

  bool WaitEvent(InputEvent& event, int /*timeout_ms*/) override {
    if (in_group_ == 0) RunDumps();
    if (quit_ || next_ >= steps_.size() || steps_[next_].kind == ScriptStep::Kind::Quit) {
      event = InputEvent{};
      event.kind = InputEvent::Kind::Quit;
      return true;
    }
    const std::vector<InputEvent>& events = steps_[next_].events;
    event = events[in_group_++];
    if (in_group_ >= events.size()) {
      in_group_ = 0;
      ++next_;
    }
    return true;
  }

  void Bell() override {}
  bool HasPointer() const override { return true; }
  bool VirtualClock() const override { return true; }
  int QuitExitCode() const override { return failed_ ? kFailedDumpExitCode : 0; }

 private:
  // Dumps between two inputs see the display the earlier input led to.
  void RunDumps() {
    while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::Dump) {
      const ScriptStep& step = steps_[next_++];
      std::string reason;
      headless::DumpOutcome outcome =
          headless::WriteDump(step.dump, shown_.state, step.path, reason, cell_width_);
      if (outcome == headless::DumpOutcome::Quit) {
        quit_ = true;  // asked for while the dump waited: it goes ahead now
        return;
      }
      if (outcome == headless::DumpOutcome::Failed) {
        Report("zara10: " + name_ + ":" + std::to_string(step.line) + ": cannot write " +
               ShownName(step.path) + ": " + reason);
        failed_ = true;
        next_ = steps_.size();  // end the run: later steps would build on a lost dump
      }
    }
  }

  std::vector<ScriptStep> steps_;
  std::string name_;     // for messages
  int cell_width_ = 9;   // of a shot's text cells, as --cell-width gives the window
  size_t next_ = 0;      // the step handed out next
  size_t in_group_ = 0;  // events of steps_[next_] already handed out
  bool failed_ = false;
  bool quit_ = false;  // a quit came while a dump waited
  DisplayCopy shown_;  // the platform's pointers are only good during the call
};

// A dump into a folder that does not exist would only fail once the program
// runs; say so before it starts.
bool CheckDumpFolders(const std::vector<ScriptStep>& steps, const std::string& name,
                      std::string& error) {
  for (const ScriptStep& step : steps) {
    if (step.kind != ScriptStep::Kind::Dump) continue;
    std::filesystem::path folder = std::filesystem::path(step.path).parent_path();
    if (folder.empty()) continue;
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
      error = name + ":" + std::to_string(step.line) + ": no folder " + Quoted(folder.string()) +
              " for " + Quoted(step.path);
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<Frontend> MakeHeadlessFrontend(const FrontendOptions& options, std::string& error) {
  if (options.script.empty()) {
    error = "the headless frontend needs --script=FILE (- for standard input)";
    return nullptr;
  }
  std::vector<ScriptStep> steps;
  if (!headless::LoadScript(options.script, steps, error)) return nullptr;
  std::string name = options.script == "-" ? "<stdin>" : ShownName(options.script);
  if (!CheckDumpFolders(steps, name, error)) return nullptr;
  return std::make_unique<HeadlessFrontend>(std::move(steps), name, options.cell_width);
}

}  // namespace platform
