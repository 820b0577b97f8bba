// The reader's entry: start-up, the main loop and shutdown.
#pragma once

#include <string>
#include <vector>

// Runs the reader on the machine that main() has started; dos_parameters
// are the command-line parameters that are not this port's options.
// Returns the exit code (0 at the normal end).
int RunReader(const std::vector<std::string>& dos_parameters);
