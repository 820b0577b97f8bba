// Headless scripts: the whole script is read and checked before the program
// starts, into a list of steps the frontend hands out one settle point at a
// time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

namespace platform::headless {

enum class DumpKind : uint8_t { Screen, Attrs, Vga, Shot };

struct ScriptStep {
  enum class Kind : uint8_t { Input, Dump, Quit };
  Kind kind = Kind::Input;
  // Input: applied together at one settle point (keys joined with '+', or
  // the characters of one text); every event but the last has more = true.
  std::vector<InputEvent> events;
  DumpKind dump = DumpKind::Screen;
  std::string path;
  int line = 0;  // 1-based, for messages
};

// Parses script text; name is what messages call the script
// ("script.txt:3: unknown token 'Entr'"). False with the message on error.
bool ParseScript(std::string_view text, const std::string& name, std::vector<ScriptStep>& steps,
                 std::string& error);

// Reads a script file ("-" = standard input) and parses it.
bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace platform::headless
