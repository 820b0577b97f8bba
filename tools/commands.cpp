/*
 * Holds the command table as constant data and answers lookups in it by a plain scan. Rows and
 * strings last as long as the program, so callers may keep the pointers and the span and free
 * nothing.
 */
#include "command.h"

namespace tool {
namespace {

// Nothing sorts the rows or checks for duplicates, so the order here is the order callers see.
// Adjacent literals join with nothing between them: a continued piece needs its own trailing
// space.
constexpr ToolCommand kCommands[] = {
    {"check", "check DIR", "every problem of an issue directory, one line each; exit 1 when any",
     RunCheck},
    {"export", "export [--web [--single-file] [--web-files DIR] | --epub] ISSUE OUT",
     "a static HTML copy of the issue: its contents, menus, articles and pictures as PNG; with "
     "--web also the reader itself for a browser, in OUT/read/; with --web --single-file the "
     "reader and the issue in one HTML file OUT; with --epub an EPUB 3 book, the file OUT",
     RunExport},
    {"pack", "pack [--wrap] [--transliterate] IN.txt OUT.DAT",
     "UTF-8 text to an article file; lists every character outside the code page, codes 0 and "
     "127 (\xE2\x8C\x82), lines over 80 without --wrap",
     RunPack},
    {"pcx2png", "pcx2png IN.PCX OUT.png",
     "a 256-colour PCX picture, decoded as the reader decodes it, to a 320x200 palette PNG with "
     "the file's own palette",
     RunPcx2Png},
    {"png2pcx", "png2pcx [--fit] IN.png OUT.PCX",
     "a PNG to a 320x200 256-colour PCX picture (more colours reduced with libimagequant; "
     "another size refused unless --fit)",
     RunPng2Pcx},
    {"prn2txt", "prn2txt IN.PRN [OUT.txt]",
     "a printer file (LPT1.PRN, code-page bytes) to UTF-8 text", RunPrn2Txt},
    {"sample-pictures", "sample-pictures OUTDIR",
     "draw the pictures of the bundled sample issue as 320x200 256-colour PNGs", RunSamplePictures},
    {"unpack", "unpack IN.DAT [OUT.txt]",
     "an article file to UTF-8 text (standard output without OUT.txt)", RunUnpack},
};

}  // namespace

std::span<const ToolCommand> Commands() {
  // The span takes its length from the array, so a new row needs no count changed.
  return kCommands;
}

const ToolCommand* FindCommand(std::string_view name) {
  for (const ToolCommand& command : kCommands) {
    // Compares text, not pointers, and case matters: "pack" matches, "Pack" does not.
    if (command.name == name) return &command;
  }
  return nullptr;
}

const char* UsageOf(std::string_view name) {
  const ToolCommand* command = FindCommand(name);
  // An unknown name gives "", never null, so RunExport can pass the result straight to %s.
  return command ? command->usage : "";
}

}  // namespace tool
