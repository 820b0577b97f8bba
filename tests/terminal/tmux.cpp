/*
 * Drives a tmux server of its own by running the tmux program once per request. The constructor
 * writes a config file and starts a detached session, and the destructor kills the server and
 * deletes that file. The requests in between go through Run, which adds the socket name and hands
 * back standard output alone, so a failed command shows only in what it printed. Waiting is done
 * by polling.
 */
#include "terminal/tmux.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/harness.h"

namespace test {
namespace {

constexpr const char* kTmux = "/usr/bin/tmux";

std::string UniqueSocket() {
  static int counter = 0;
  // The process id keeps test programs running side by side apart, the counter the objects within
  // one program.
  return "zara10-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

bool TmuxAvailable() {
  return access(kTmux, X_OK) == 0;
}

Tmux::Tmux(int columns, int rows, const std::string& command, const std::string& options)
    : socket_(UniqueSocket()) {
  config_ = "/tmp/" + socket_ + ".conf";
  {
    // The block closes the stream, so the whole config is on disk before tmux reads it.
    std::ofstream config(config_);
    // Each test starts from tmux's own defaults plus what it asks for.
    config << "set -g status off\n" << options << "\n";
  }
  RunResult result = RunProgram({kTmux, "-L", socket_, "-f", config_, "new-session", "-d", "-x",
                                 std::to_string(columns), "-y", std::to_string(rows), command});
  if (result.exit_code != 0) throw std::runtime_error("tmux new-session failed: " + result.err);
}

Tmux::~Tmux() {
  RunProgram({kTmux, "-L", socket_, "kill-server"});
  std::remove(config_.c_str());
}

std::string Tmux::Run(std::vector<std::string> args) const {
  args.insert(args.begin(), {kTmux, "-L", socket_});
  return RunProgram(args).out;
}

void Tmux::SendKeys(const std::vector<std::string>& keys) const {
  std::vector<std::string> args = {"send-keys"};
  args.insert(args.end(), keys.begin(), keys.end());
  Run(args);
}

void Tmux::SendLiteral(const std::string& text) const {
  Run({"send-keys", "-l", text});
}

std::vector<std::string> Tmux::Screen() const {
  return test::ScreenLines(Run({"capture-pane", "-p"}));
}

std::string Tmux::ScreenText() const {
  return Run({"capture-pane", "-p"});
}

std::string Tmux::ScreenWithColours() const {
  return Run({"capture-pane", "-p", "-e"});
}

std::string Tmux::Display(const std::string& format) const {
  std::string out = Run({"display", "-p", format});
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void Tmux::Resize(int columns, int rows) const {
  Run({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool Tmux::WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!condition()) {
    // The clock is looked at only after the condition has failed, so one that already holds
    // succeeds even with a timeout of 0.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool Tmux::WaitForText(const std::string& text, int timeout_ms) const {
  return WaitUntil([&] { return ScreenText().find(text) != std::string::npos; }, timeout_ms);
}

void Tmux::RecordOutput(const std::string& path) const {
  // The path stands in single quotes for the shell, so it must not contain one itself. An existing
  // file is added to, not replaced.
  Run({"pipe-pane", "-O", "cat >> '" + path + "'"});
}

}  // namespace test
