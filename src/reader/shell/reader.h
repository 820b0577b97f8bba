// The reader's entry: start-up, the main loop and shutdown.
#pragma once

#include <string>
#include <vector>

// Where a run goes once start-up is done, instead of the top menu's first
// line: an entry opened as Enter opens it in its menu (an article, at a
// line of its own if given; a picture; a submenu; the appearance editor),
// or a menu shown with the bar on one of its entries. An entry that would
// change, save or end something is only highlighted in its menu. Numbers
// that name nothing are passed over.
struct StartPlace {
  int entry = 0;  // catalogue index; 0 = none
  int line = 0;   // an article's top line; 0 = its first
  int menu = 0;   // a group: its menu, with the bar on entry when it is one of its own
  bool Given() const { return entry != 0 || menu != 0; }
};

// Runs the reader on the machine that main() has started; dos_parameters
// are the command-line parameters that are not this port's options.
// Returns the exit code (0 at the normal end).
int RunReader(const std::vector<std::string>& dos_parameters, const StartPlace& start = {});
