// zara10-tool unpack: an article file back to UTF-8 text.
#include <cstdio>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"
#include "platform/codepage.h"

namespace tool {
namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zara10-tool unpack IN.DAT [OUT.txt]\n"
               "  Writes the lines of an article file as UTF-8 with LF line ends,\n"
               "  to OUT.txt or, without it, to standard output.\n");
  return kExitRefused;
}

// What RunUnpack and the UnpackLine callback share: the input name for warnings, the output, and
// whether the line limit was hit.
struct Unpacking {
  Unpacking(std::string in, const std::string& out_path) : in_path(std::move(in)), out(out_path) {}
  std::string in_path;
  StreamOutput out;  // to OUT.txt, or to standard output
  bool too_many = false;
};

// A stored line is the shown line reversed, and the reader reads only the
// first 255 stored bytes of a line: of a longer line it shows the part that
// starts 255 characters before the line's end, cut to the viewer's width.
void WarnLongLine(const std::string& path, const StoredLine& line) {
  if (line.length <= kArticleWidth) return;
  if (line.length <= kReaderLineBytes) {
    std::fprintf(stderr,
                 "zara10-tool unpack: %s:%zu: longer than %zu characters; the reader shows "
                 "only the first %zu\n",
                 path.c_str(), line.number, kArticleWidth, kArticleWidth);
    return;
  }
  // Counts in shown characters from 1. With 255 stored bytes read, a line of 300 characters starts
  // at 300 - 255 + 1 = 46.
  unsigned long long first = line.length - kReaderLineBytes + 1;
  unsigned long long last = first + kArticleWidth - 1;
  std::fprintf(stderr,
               "zara10-tool unpack: %s:%zu: %llu characters, more than the %zu stored bytes "
               "the reader reads of a line (they hold its end); the reader shows only "
               "characters %llu-%llu\n",
               path.c_str(), line.number, static_cast<unsigned long long>(line.length),
               kReaderLineBytes, first, last);
  // length counts the whole line, while bytes may hold less of it; what is missing there cannot be
  // written either.
  if (line.length > line.bytes.size()) {
    std::fprintf(stderr, "zara10-tool unpack: %s:%zu: only its last %zu characters are written\n",
                 path.c_str(), line.number, line.bytes.size());
  }
}

// Called by StoredLines for each line; context must point to an Unpacking. The line numbered
// kMaxArticleLines is still written, the next one sets too_many and returns false to stop.
bool UnpackLine(const StoredLine& line, void* context) {
  auto& unpacking = *static_cast<Unpacking*>(context);
  if (line.number > kMaxArticleLines) {
    unpacking.too_many = true;
    return false;
  }
  WarnLongLine(unpacking.in_path, line);
  // ShownLine gets the code-page bytes, before the conversion: in UTF-8 a character may take
  // several bytes, which could not be reversed one by one.
  return unpacking.out.Write(platform::CodePageToUtf8(ShownLine(line.bytes)) + "\n");
}

}  // namespace

int RunUnpack(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') return Usage();
  }
  if (args.empty() || args.size() > 2) return Usage();

  Unpacking unpacking{args[0], args.size() == 2 ? args[1] : ""};
  // lines keeps working with the address of unpacking, so unpacking is declared first and outlives
  // it.
  StoredLines lines(UnpackLine, &unpacking);
  std::string error;
  if (!ReadInPieces(
          args[0], [&](std::string_view piece) { return lines.Feed(piece); }, error)) {
    std::fprintf(stderr, "zara10-tool unpack: %s\n", error.c_str());
    return kExitRefused;
  }
  lines.Finish();
  // Too many lines only give a warning; the exit code still depends on whether the output could be
  // finished.
  if (unpacking.too_many) {
    std::fprintf(stderr,
                 "zara10-tool unpack: %s: more than %zu lines; the reader shows only those, "
                 "and so does this\n",
                 args[0].c_str(), kMaxArticleLines);
  }
  if (!unpacking.out.Finish()) {
    std::fprintf(stderr, "zara10-tool unpack: %s\n", unpacking.out.error().c_str());
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
