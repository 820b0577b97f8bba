// A private tmux server (its own socket) with one pane of a given size
// running a shell command: keys go in with send-keys, the screen comes back
// with capture-pane. Removed with the object.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test {

class Tmux {
 public:
  // options: tmux commands run before the session starts, one per line
  // ("set -g default-terminal screen-256color").
  Tmux(int columns, int rows, const std::string& command, const std::string& options = "");
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Run(std::vector<std::string> args) const;       // tmux output
  void SendKeys(const std::vector<std::string>& keys) const;  // tmux key names
  void SendLiteral(const std::string& text) const;            // bytes as typed
  std::vector<std::string> Screen() const;                    // the pane's lines
  std::string ScreenText() const;                             // joined by '\n'
  std::string ScreenWithColours() const;                      // capture-pane -e
  std::string Display(const std::string& format) const;       // display -p
  void Resize(int columns, int rows) const;
  // Polls (every 20 ms, at most timeout_ms) until condition holds.
  static bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000);
  bool WaitForText(const std::string& text, int timeout_ms = 10000) const;
  // Starts copying what the program writes to the terminal into path.
  void RecordOutput(const std::string& path) const;

 private:
  std::string socket_;
  std::string config_;
};

bool TmuxAvailable();

}  // namespace test
