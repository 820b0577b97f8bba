// A program on a pseudo-terminal of our own, which plays the terminal: it
// keeps what the program wrote and answers the questions a terminal may be
// asked (pixel sizes, device attributes, a resize) as the test sets it up,
// for terminals that tmux cannot imitate (VTE's 0x0 pixels, a terminal that
// stays silent, one that resizes itself).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace test {

struct PtyTerminal {
  int columns = 80, rows = 25;
  int cell_width = 0, cell_height = 0;  // the cell size in pixels, for the reports
  bool reports_cell = false;            // answers the cell-size report (16t)
  bool reports_area = false;            // answers the text-area report (14t)
  bool answers_attributes = false;      // answers the device-attributes request
  bool resizes = false;                 // takes a resize request
  bool answers_colours = false;         // answers the question for bright red's colour
  std::string term = "xterm-256color";  // TERM for the program
};

class PtySession {
 public:
  // Runs argv (with its TERM, no display) on a terminal like this one.
  PtySession(const std::vector<std::string>& argv, const PtyTerminal& terminal);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Write(const std::string& bytes) const;
  // Reads (and answers) until the output holds text after position from,
  // or timeout_ms passed; false on the timeout.
  bool WaitFor(const std::string& text, size_t from = 0, int timeout_ms = 10000);
  // Reads (and answers) until condition holds; false on the timeout.
  bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000);
  // Reads until the program ends; its exit status, -1 on the timeout.
  int WaitExit(int timeout_ms = 10000);
  const std::string& output() const { return output_; }
  int rows() const { return terminal_.rows; }

 private:
  void ReadSome(int wait_ms);
  void Answer();

  PtyTerminal terminal_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  size_t answered_ = 0;  // output up to here has been answered
};

}  // namespace test
