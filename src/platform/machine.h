// The emulated PC as a whole: set up once by main(), then reached by the
// reader through the service headers beside this one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frontend.h"

namespace platform {

enum class Adapter : uint8_t { Colour, Monochrome };

struct MachineOptions {
  std::string issue_dir = ".";  // DOS paths resolve inside it
  std::string state_dir;        // where ZARA10.CFG/.KJL and LPT1.PRN live; empty = issue_dir
  Adapter adapter = Adapter::Colour;
  std::string printer;           // "" = LPT1.PRN in state dir; "|cmd" = pipe; else a file
  std::optional<uint32_t> seed;  // pseudo-random seed; none = from the clock
};

// Takes the frontend and resets every piece of the machine.
void StartMachine(const MachineOptions& options, std::unique_ptr<Frontend> frontend);
// Presents the last state, destroys the frontend (which restores the
// terminal or closes the window) and writes the reports held back.
void StopMachine();
// StopMachine, then ends the process with this exit code.
[[noreturn]] void ExitProgram(int exit_code);
// A one-line report for standard error ("zara10: ..."), held back until
// StopMachine when the frontend owns the terminal, written at once otherwise.
void ReportError(const std::string& line);
// The run-time library's halting check. Reports "Runtime error N" (and
// what, when given) and ends the program with exit code N (255 at most).
// The quit hook runs first, so that what the session set (bookmarks) is
// kept as at any other end.
[[noreturn]] void RunTimeError(uint16_t code, std::string_view what = {});
// Takes the result of the last file operation; a failure is a RunTimeError.
void CheckIoResult(std::string_view what = {});
const MachineOptions& Options();
Frontend& CurrentFrontend();

// The reader registers its normal shutdown here. When a frontend reports a
// quit request, the platform runs the hook at the next poll and then ends
// the process with exit code 0. Without a hook it just exits with 0.
using QuitHook = void (*)();
void SetQuitHook(QuitHook hook);
// For signal handlers (SIGTERM, SIGHUP): async-signal-safe; the hook runs at
// the next poll.
void RequestQuit();

// The idle point: called by every poll that found nothing waiting. Presents
// the display if it changed, then lets the frontend wait for the next event
// or frame so that an idle program costs no CPU.
void IdlePoll();
// Presents the display now if anything changed since the last present.
void PresentIfChanged();

}  // namespace platform
