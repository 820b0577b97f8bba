// The emulated PC as a whole: set up once by main() (or a test) with its
// frontend, then reached by the reader through runtime.h and the device
// headers beside this one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/runtime.h"

namespace platform {

enum class Adapter : uint8_t { Colour, Monochrome };
// What LPT1's bytes become: unchanged, as a printer of the time took them,
// or UTF-8 text for today's printing systems and editors.
enum class PrinterEncoding : uint8_t { Raw, Utf8 };

// Where LPT1's bytes go, decided once from --printer.
struct PrinterTarget {
  enum class Kind : uint8_t {
    Default,  // LPT1.PRN in the state folder
    File,     // appended to a file the user named
    Command,  // piped to a shell command the user gave
  };
  Kind kind = Kind::Default;
  std::string where;  // the file's path or the command

  // "" is the default, "|cmd" a command, anything else a file.
  static PrinterTarget FromOption(const std::string& value) {
    if (value.empty()) return {};
    if (value[0] == '|') return {Kind::Command, value.substr(1)};
    return {Kind::File, value};
  }
};

struct MachineOptions {
  std::string issue_dir = ".";  // DOS paths resolve inside it
  std::string state_dir;        // where ZARA10.CFG/.KJL and LPT1.PRN live; empty = issue_dir
  Adapter adapter = Adapter::Colour;
  PrinterTarget printer;
  PrinterEncoding printer_encoding = PrinterEncoding::Raw;
  std::optional<uint32_t> seed;  // pseudo-random seed; none = from the clock
};

// Takes the frontend and resets every piece of the machine.
void StartMachine(const MachineOptions& options, std::unique_ptr<Frontend> frontend);
// Presents the last state, destroys the frontend (which restores the
// terminal or closes the window) and writes the reports held back.
void StopMachine();
// StopMachine, then ends the process with this exit code.
[[noreturn]] void ExitProgram(int exit_code);
const MachineOptions& Options();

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
