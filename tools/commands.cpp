/*
 * Turns a command's argument list into a checked Invocation, calls the command's function and
 * gives its messages their prefix. RunCommand has Parse sort the arguments into paths and options
 * by the row of kCommands. When that fails the usage is printed and the function is never entered,
 * so a command starts with a path count and options its row allows. The pointer named running is
 * shared between RunCommand, which sets and restores it, and Say, which reads it.
 */
#include <cstdio>
#include <string>

#include "command.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

// Only single options are checked against this list. Which of them go together is decided in
// RunExport, which answers a bad combination with Usage().
constexpr ToolOption kExportOptions[] = {
    {"--web"}, {"--single-file"}, {"--web-files", true}, {"--epub"}};
constexpr ToolOption kPackOptions[] = {{"--wrap"}, {"--transliterate"}};
constexpr ToolOption kPng2PcxOptions[] = {{"--fit"}};

// An empty options list means any option is refused. Differing path limits make the last path
// optional: with 1 and 2, unpack accepts IN.DAT alone. Non-empty details must end in a newline,
// because Usage() adds none after them.
constexpr ToolCommand kCommands[] = {
    {"check",
     "check DIR",
     "every problem of an issue directory, one line each, and the files the reader kept aside "
     "there; exit 1 when any problem",
     "",
     {},
     1,
     1,
     RunCheck},
    {"export", "export [--web [--single-file] [--web-files DIR] | --epub] ISSUE OUT",
     "a static HTML copy of the issue: its contents, menus, articles and pictures as PNG; with "
     "--web also the reader itself for a browser, in OUT/read/; with --web --single-file the "
     "reader and the issue in one HTML file OUT; with --epub an EPUB 3 book, the file OUT",
     "", kExportOptions, 2, 2, RunExport},
    {"pack", "pack [--wrap] [--transliterate] IN.txt OUT.DAT",
     "UTF-8 text to an article file; lists every character outside the code page, codes 0 and "
     "127 (\xE2\x8C\x82), lines over 80 without --wrap",
     "  Turns UTF-8 text (LF or CR LF line ends) into an article file.\n"
     "  Every character must be in the reader's code page (437 with\n"
     "  \xC3\x8D \xC3\x81 \xC5\x91 \xC5\xB1 at 8Dh 8Fh 93h 96h). Two codes cannot be stored:\n"
     "  0 (the second blank) and 127 (\xE2\x8C\x82). Each character that is not is\n"
     "  listed (line, column, character, code point) and nothing is written.\n"
     "  A line may hold 80 characters; --wrap breaks longer lines at the last\n"
     "  blank that fits. --transliterate writes the nearest the code page has\n"
     "  instead (\xC3\x93 to O, \xC5\x90 to \xC3\x96, \xC3\x9A to U, \xC5\xB0 to \xC3\x9C, "
     "typographic quotes to\n"
     "  \" and ', dashes to -, \xE2\x80\xA6 to ..., other Latin letters without their\n"
     "  accents) and says how many characters it changed.\n",
     kPackOptions, 2, 2, RunPack},
    {"pcx2png",
     "pcx2png IN.PCX OUT.png",
     "a 256-colour PCX picture, decoded as the reader decodes it, to a 320x200 palette PNG with "
     "the file's own palette",
     "  Decodes a 256-colour PCX picture exactly as the reader does and writes\n"
     "  the 320x200 screen it shows as a palette PNG with the file's own palette\n"
     "  (8-bit components, before the DAC drops them to 6 bits).\n",
     {},
     2,
     2,
     RunPcx2Png},
    {"png2pcx", "png2pcx [--fit] IN.png OUT.PCX",
     "a PNG to a 320x200 256-colour PCX picture (more colours reduced with libimagequant; "
     "another size refused unless --fit)",
     "  Writes a 320x200 256-colour PCX picture (one plane, 8 bits per pixel,\n"
     "  320 bytes per line, the 0Ch marker and the palette at the end). A\n"
     "  palette PNG keeps its indices and palette; a picture with more than 256\n"
     "  colours is reduced with libimagequant. Transparency is laid on black.\n"
     "  A picture of another size is refused unless --fit scales it to fit,\n"
     "  centred on black; one of more than 4096x4096 pixels is refused.\n",
     kPng2PcxOptions, 2, 2, RunPng2Pcx},
    {"prn2txt",
     "prn2txt IN.PRN [OUT.txt]",
     "a printer file (LPT1.PRN, code-page bytes) to UTF-8 text",
     "  Turns what the reader printed (LPT1.PRN, raw code-page bytes) into\n"
     "  UTF-8 text, to OUT.txt or, without it, to standard output. Line\n"
     "  ends and form feeds stay as they are.\n",
     {},
     1,
     2,
     RunPrn2Txt},
    {"sample-pictures",
     "sample-pictures OUTDIR",
     "draw the pictures of the bundled sample issue as 320x200 256-colour PNGs",
     "",
     {},
     1,
     1,
     RunSamplePictures},
    {"unpack",
     "unpack IN.DAT [OUT.txt]",
     "an article file to UTF-8 text (standard output without OUT.txt)",
     "  Writes the lines of an article file as UTF-8 with LF line ends,\n"
     "  to OUT.txt or, without it, to standard output.\n",
     {},
     1,
     2,
     RunUnpack},
};

// The command that runs now, for the name in its messages.
const ToolCommand* running = nullptr;

// Compares the text, not the pointers, and wants the whole name: "--web" does not find
// "--web-files".
const ToolOption* FindOption(const ToolCommand& command, std::string_view name) {
  for (const ToolOption& option : command.options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Parses args into invocation; false on anything the command's row does
// not allow. An argument that begins with '-' is an option ("-" alone is a
// path: standard input or output where a command takes that).
bool Parse(const ToolCommand& command, const std::vector<std::string>& args,
           Invocation& invocation) {
  // Set before anything can fail, because RunCommand calls Usage() on this same invocation after a
  // false return, and Usage() reads command.
  invocation.command = &command;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The size test comes first so that arg[0] is never read from an empty argument, which counts
    // as a path. A file whose name begins with '-' has to be given as "./-name".
    if (arg.size() < 2 || arg[0] != '-') {
      invocation.paths.push_back(arg);
      continue;
    }
    size_t equals = arg.find('=');
    // Without '=' equals is npos and substr takes the whole argument. The first '=' splits:
    // "--web-files=a=b" gives the name "--web-files" and the value "a=b".
    std::string name = arg.substr(0, equals);
    const ToolOption* option = FindOption(command, name);
    if (!option) return false;
    std::string value;
    if (equals != std::string::npos) {
      if (!option->takes_value) return false;
      value = arg.substr(equals + 1);
    } else if (option->takes_value) {
      if (i + 1 >= args.size()) return false;
      // Moving i on keeps the value from being parsed again as a path or an option. It is taken
      // even when it begins with '-'.
      value = args[++i];
    }
    // Since an empty value is refused, "" from Invocation::Value can only mean that the option was
    // not given.
    if (option->takes_value && value.empty()) return false;
    invocation.options.emplace_back(name, value);
  }
  // Both limits are inclusive. Commands rely on the lower one: RunExport reads paths[0] and
  // paths[1] without testing the size.
  return invocation.paths.size() >= command.min_paths &&
         invocation.paths.size() <= command.max_paths;
}

}  // namespace

std::span<const ToolCommand> Commands() {
  return kCommands;
}

const ToolCommand* FindCommand(std::string_view name) {
  for (const ToolCommand& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool Invocation::Has(std::string_view option) const {
  for (const auto& [name, value] : options) {
    if (name == option) return true;
  }
  return false;
}

std::string Invocation::Value(std::string_view option) const {
  std::string found;
  for (const auto& [name, value] : options) {
    if (name == option) found = value;  // the last one given counts
  }
  return found;
}

// Needs command to be set, as Parse does. The text goes straight to stderr, without the prefix Say
// would add.
int Invocation::Usage() const {
  std::fprintf(stderr, "usage: zara10-tool %s\n%s", command->usage, command->details);
  return kExitRefused;
}

int RunCommand(const ToolCommand& command, const std::vector<std::string>& args) {
  Invocation invocation;
  if (!Parse(command, args, invocation)) return invocation.Usage();
  // The previous value is kept so that a command run from within another hands the name back when
  // it returns.
  const ToolCommand* outer = running;
  running = &command;
  int code = command.run(invocation);
  running = outer;
  return code;
}

void Say(std::string_view message) {
  std::string line = "zara10-tool";
  if (running) line = line + " " + running->name;
  line += ": ";
  // Only the message passes through SafeLine; the prefix and the closing newline are added around
  // its result.
  line += platform::SafeLine(message);
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace tool
