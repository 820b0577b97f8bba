// Text from outside (a file's name, a link's target, a folder, a script
// token or an option value given on the command line), made safe to print:
// it may hold terminal escapes, carriage returns, line ends or bytes that
// are no UTF-8, which printed raw would rewrite a report or a terminal.
// Every message of the reader and the tools that shows such text goes
// through here, and every message line leaves through SafeLine.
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

// Outside text inside a message, always in quotes: 'plain', or $'...'.
inline std::string Quoted(std::string_view text) {
  return ShownName(text, Quoting::Always);
}

// One character that a message names: 'é' (U+00E9) when it shows as it
// is, otherwise its code alone (U+202E), so that the message never holds
// the character itself.
std::string ShownCharacter(char32_t character);

// A whole message line as it may be written: each character that does not
// print as it is, and each byte that is no UTF-8, as its escape (\e, \xHH,
// \uHHHH), the rest untouched. Quoted text is left as it is (it holds no
// such character), so this only catches what a message failed to quote.
std::string SafeLine(std::string_view line);

// Whether a character is shown as it is: the one rule for names and for
// any text sent to a terminal, such as its title.
bool PrintsAsItIs(char32_t character);

}  // namespace platform
