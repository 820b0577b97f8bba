// Names from a folder that anybody may have made (a file's name, a link's
// target, a folder given on the command line), made safe to print: a name
// may hold terminal escapes, carriage returns, line ends or bytes that are
// no UTF-8, which printed raw would rewrite a report or a terminal. Every
// message that shows such a name goes through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class Quoting : uint8_t {
  IfNeeded,  // a name that prints as it is stays bare; ls(1) shows names so
  Always,    // in quotes either way, for a message that quotes its names
};

// The name as it can be printed: printable UTF-8 as it is ('plain' when
// quoted), otherwise quoted as a shell would take it back, $'...', with
// \e \r \n \t, \\ and \', \xHH for a byte that is a control or no UTF-8, and
// \uHHHH for a character that controls rather than shows (C1 controls, the
// marks that reorder text or hide, line and paragraph separators).
std::string ShownName(std::string_view name, Quoting quoting = Quoting::IfNeeded);

// Whether a character is shown as it is: the one rule for names and for
// any text sent to a terminal, such as its title.
bool PrintsAsItIs(char32_t character);

}  // namespace platform
