/*
 * Turns the program's arguments into a CommandLine and builds the usage text, both from the one
 * table kOptions, so an option and its help stay in step. ParseCommandLine walks the arguments:
 * words not beginning with "--" are kept as DOS parameters, the others go through ApplyOption,
 * which finds the row, settles the value and calls the row's apply to store it. Nothing is acted
 * on here, --help and --version included: they only set flags. A bad option or value goes to Fail,
 * which ends the process, so a CommandLine comes back only when every argument was accepted.
 */
#include "command_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/shown_name.h"

namespace {

// One option: how the usage shows it, and what it does to the command line.
// A row without apply only adds a line to the usage (another form of the
// option above it).
struct Option {
  const char* name;      // "--issue"
  const char* argument;  // as the usage shows it after the name ("=DIR"); "" = no value
  const char* help;      // one sentence; the usage wraps it
  // Null in a row that only adds a usage line; FindOption passes over such rows, so ApplyOption
  // can call this without a test.
  void (*apply)(CommandLine& line, const std::string& value);
};

// The whole text must be one decimal number: from_chars stops at the first character it can't use,
// so "12x" leaves a rest and gives nullopt, as do "", "+5", " 5" and a number too big for long
// long. A leading minus is read.
std::optional<long long> ParseNumber(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Both bounds are allowed values. Callers narrow the result with a cast, so the bounds they pass
// must fit the type they cast to.
long long NumberIn(const char* name, const std::string& value, long long low, long long high) {
  std::optional<long long> number = ParseNumber(value);
  if (!number || *number < low || *number > high) {
    Fail(std::string(name) + " must be a number from " + std::to_string(low) + " to " +
         std::to_string(high) + ", not " + platform::Quoted(value));
  }
  return *number;
}

// A value that names one of a fixed set of choices: its value, else Fail
// naming the choices ("a, b or c"; aliases are accepted but not named).
template <typename Value>
struct Choice {
  const char* word;
  Value value;
  // Set for a second spelling that is accepted but left out of the error message.
  bool alias = false;
};

// The comparison is exact, capitals included. Value can't be deduced from the nested braces, so
// each caller names it. The names gathered on the way are used only when no choice matched, and by
// then the list is complete.
template <typename Value>
Value Choose(const char* name, const std::string& value,
             std::initializer_list<Choice<Value>> choices) {
  std::vector<const char*> named;
  for (const Choice<Value>& choice : choices) {
    if (value == choice.word) return choice.value;
    if (!choice.alias) named.push_back(choice.word);
  }
  std::string listed;
  for (size_t i = 0; i < named.size(); ++i) {
    // For three names: nothing before the first, ", " before the second, " or " before the third,
    // which gives "a, b or c".
    if (i > 0) listed += i + 1 == named.size() ? " or " : ", ";
    listed += named[i];
  }
  Fail(std::string(name) + " must be " + listed + ", not " + platform::Quoted(value));
}

// The order here is the order of the usage. The lambdas capture nothing, which lets them become
// plain function pointers; each assigns its fields, so when an option is repeated the last value
// stands.
const Option kOptions[] = {
    {"--issue", "=DIR",
     "the issue directory (default: the current one, or the installed sample issue when that "
     "holds no DAT\\ or GFX\\)",
     [](CommandLine& line, const std::string& value) {
       line.machine.issue_dir = value;
       line.issue_given = true;
     }},
    {"--frontend", "=auto|window|terminal|headless",
     "auto: a window when a display is there and the window frontend is installed, else the "
     "terminal (sdl and term are other names of window and terminal)",
     [](CommandLine& line, const std::string& value) {
       using platform::FrontendChoice;
       line.frontend = Choose<FrontendChoice>("--frontend", value,
                                              {{"auto", FrontendChoice::Auto},
                                               {"window", FrontendChoice::Window},
                                               {"terminal", FrontendChoice::Terminal},
                                               {"headless", FrontendChoice::Headless},
                                               {"sdl", FrontendChoice::Window, true},
                                               {"term", FrontendChoice::Terminal, true}});
     }},
    {"--adapter", "=colour|mono", "emulate a colour or a monochrome text adapter",
     [](CommandLine& line, const std::string& value) {
       using platform::Adapter;
       line.machine.adapter = Choose<Adapter>("--adapter", value,
                                              {{"colour", Adapter::Colour},
                                               {"mono", Adapter::Monochrome},
                                               {"color", Adapter::Colour, true}});
     }},
    {"--printer", "=PATH", "append LPT1's bytes to PATH (default: LPT1.PRN beside ZARA10.CFG)",
     [](CommandLine& line, const std::string& value) {
       if (value == "|") Fail("--printer='|COMMAND' needs a command after the bar");
       line.machine.printer = platform::PrinterTarget::FromOption(value);
     }},
    {"--printer", "='|COMMAND'", "pipe LPT1's bytes to a shell command", nullptr},
    {"--printer-encoding", "=raw|utf-8", "LPT1's bytes as they are (the default) or as UTF-8 text",
     [](CommandLine& line, const std::string& value) {
       using platform::PrinterEncoding;
       line.machine.printer_encoding =
           Choose<PrinterEncoding>("--printer-encoding", value,
                                   {{"raw", PrinterEncoding::Raw},
                                    {"utf-8", PrinterEncoding::Utf8},
                                    {"utf8", PrinterEncoding::Utf8, true}});
     }},
    {"--seed", "=N", "seed of the pseudo-random generator",
     [](CommandLine& line, const std::string& value) {
       // The upper bound is the largest uint32_t, so the cast loses nothing.
       line.machine.seed = static_cast<uint32_t>(NumberIn("--seed", value, 0, 0xFFFFFFFFll));
     }},
    {"--script", "=FILE", "headless input script ('-' = standard input)",
     [](CommandLine& line, const std::string& value) {
       line.frontend_options.script = value;
       line.script_given = true;
     }},
    {"--scale", "=N", "window: scale factor 1 to 16 (default: as fits)",
     [](CommandLine& line, const std::string& value) {
       line.frontend_options.scale = static_cast<int>(NumberIn("--scale", value, 1, 16));
     }},
    {"--fullscreen", "", "window: full screen",
     [](CommandLine& line, const std::string&) { line.frontend_options.fullscreen = true; }},
    {"--cell-width", "=8|9", "window and shots: text cell width in pixels (default 9)",
     [](CommandLine& line, const std::string& value) {
       // The value is matched as a word, not read as a number: "08" is refused.
       line.frontend_options.cell_width = Choose<int>("--cell-width", value, {{"8", 8}, {"9", 9}});
     }},
    {"--aspect", "=square|4:3",
     "window: square pixels (the default) or the screen stretched to 4:3, as a VGA monitor "
     "showed it",
     [](CommandLine& line, const std::string& value) {
       line.frontend_options.four_thirds =
           Choose<bool>("--aspect", value, {{"square", false}, {"4:3", true}});
     }},
    {"--term-graphics", "=auto|sixel|kitty|symbols", "terminal: how pictures are drawn",
     [](CommandLine& line, const std::string& value) {
       using platform::TerminalPictures;
       line.frontend_options.term_graphics =
           Choose<TerminalPictures>("--term-graphics", value,
                                    {{"auto", TerminalPictures::Auto},
                                     {"sixel", TerminalPictures::Sixel},
                                     {"kitty", TerminalPictures::Kitty},
                                     {"symbols", TerminalPictures::Symbols}});
     }},
    {"--help", "", "this text", [](CommandLine& line, const std::string&) { line.help = true; }},
    {"--version", "", "the program's version",
     [](CommandLine& line, const std::string&) { line.version = true; }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.apply && name == option.name) return &option;
  }
  return nullptr;
}

// Applies one "--name" or "--name=value" argument, or "--name value" as GNU
// programs take it: an option that needs a value and has no "=" takes the
// next argument, whatever it is. Returns how many arguments it took.
int ApplyOption(CommandLine& line, std::string_view argument, const char* next) {
  // Only the first '=' divides: "--printer=a=b" gives the value "a=b". Without one, equals is npos
  // and substr takes the whole argument as the name.
  size_t equals = argument.find('=');
  std::string name(argument.substr(0, equals));
  const Option* option = FindOption(name);
  if (!option) Fail("unknown option " + platform::Quoted(argument) + " (see zara10 --help)");
  bool takes_value = option->argument[0] != '\0';
  bool has_value = equals != std::string_view::npos;
  // Even "--help=" is refused, since the '=' alone counts as giving a value.
  if (!takes_value && has_value) Fail("option " + name + " takes no value");
  int taken = 1;
  std::string value;
  if (has_value) {
    value = std::string(argument.substr(equals + 1));
  } else if (takes_value && next != nullptr) {
    value = next;
    taken = 2;
  }
  // Catches "--issue=" (an '=' with nothing behind it does not fall back to the next argument), an
  // empty next argument, and an option that comes last with no value.
  if (takes_value && value.empty()) Fail("option " + name + " needs a value");
  option->apply(line, value);
  return taken;
}

constexpr size_t kHelpColumn = 30;
constexpr size_t kUsageWidth = 79;

// Appends an option's help after what the current line holds: from
// kHelpColumn on, in lines that end by kUsageWidth, on a line of its own
// when the option leaves less than two blanks before that column.
void AppendHelp(std::string& out, std::string_view text) {
  // On the first line rfind gives npos, and npos + 1 wraps to 0, so the column is then the whole
  // length.
  size_t column = out.size() - (out.rfind('\n') + 1);
  // An option ending at column 28 still fits; "  --printer-encoding=raw|utf-8" fills 30, so its
  // help starts on the next line. This also keeps the padding below from going negative.
  if (column + 2 > kHelpColumn) {
    out += '\n';
    column = 0;
  }
  while (!text.empty()) {
    size_t cut = text.size();
    size_t room = kUsageWidth - kHelpColumn;
    if (cut > room) {
      // The search includes the position just past the room, so words filling exactly 49
      // characters stay on the line.
      cut = text.rfind(' ', room);
      // With no blank to break at, the word is split; a cut of 0 would never shorten the text and
      // the loop would not end.
      if (cut == std::string_view::npos || cut == 0) cut = room;
    }
    out.append(kHelpColumn - column, ' ');
    out += text.substr(0, cut);
    out += '\n';
    column = 0;
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

}  // namespace

// Callers count on this not returning: ApplyOption uses the option it looked up straight after the
// null test. std::exit does not unwind the stack, so destructors of the callers' locals don't run.
void Fail(const std::string& message) {
  std::fputs(("zara10: " + platform::SafeLine(message) + "\n").c_str(), stderr);
  std::exit(kUsageExitCode);
}

// DOS parameters and options may be mixed, and the parameters keep their order. A word with a
// single dash is a DOS parameter; a bare "--" is refused as an unknown option.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc;) {
    std::string_view argument = argv[i];
    if (argument.substr(0, 2) != "--") {
      line.dos_parameters.emplace_back(argument);
      ++i;
    } else {
      // Moves on by 2 when the option took the next argument as its value, so that argument is not
      // read again as an option or a DOS parameter.
      i += ApplyOption(line, argument, i + 1 < argc ? argv[i + 1] : nullptr);
    }
  }
  return line;
}

std::string UsageText() {
  std::string out =
      "usage: zara10 [DOS parameters] [--options]\n"
      "\n"
      "DOS parameters (read only when ZARA10.CFG cannot be read): a word beginning\n"
      "with M (monochrome) or S (colour), V (pictures) or N (no pictures).\n"
      "\n"
      "options (a value follows '=' or comes as the next argument: --issue=DIR or\n"
      "--issue DIR):\n";
  // Rows without apply are listed too, which is how the second form of --printer gets its line.
  for (const Option& option : kOptions) {
    out += "  ";
    out += option.name;
    out += option.argument;
    AppendHelp(out, option.help);
  }
  return out;
}
