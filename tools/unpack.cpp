// zara10-tool unpack: an article file back to UTF-8 text.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"
#include "platform/codepage.h"

namespace tool {
namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

int Usage() {
  std::fprintf(stderr,
               "usage: zara10-tool unpack IN.DAT [OUT.txt]\n"
               "  Writes the lines of an article file as UTF-8 with LF line ends,\n"
               "  to OUT.txt or, without it, to standard output.\n");
  return kExitUsage;
}

// Lines go out as they come, so a file of any size takes bounded memory:
// to OUT.txt through a temporary file, or to standard output.
struct Unpacking {
  Unpacking(std::string in, const std::string& out_path) : in_path(std::move(in)) {
    if (!out_path.empty()) out = std::make_unique<OutputFile>(out_path);
  }

  bool Put(std::string_view text) {
    if (out) return out->Write(text);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  }

  bool Finish() {
    if (out) {
      ok = ok && out->Commit();
      if (!ok) error = out->error();
      return ok;
    }
    if (!ok || std::fflush(stdout) != 0) {
      error = "cannot write to standard output";
      return false;
    }
    return true;
  }

  std::string in_path;
  std::unique_ptr<OutputFile> out;
  bool ok = true, too_many = false;
  std::string error;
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
  unsigned long long first = line.length - kReaderLineBytes + 1;
  unsigned long long last = first + kArticleWidth - 1;
  std::fprintf(stderr,
               "zara10-tool unpack: %s:%zu: %llu characters, more than the %zu stored bytes "
               "the reader reads of a line (they hold its end); the reader shows only "
               "characters %llu-%llu\n",
               path.c_str(), line.number, static_cast<unsigned long long>(line.length),
               kReaderLineBytes, first, last);
  if (line.length > line.bytes.size()) {
    std::fprintf(stderr, "zara10-tool unpack: %s:%zu: only its last %zu characters are written\n",
                 path.c_str(), line.number, line.bytes.size());
  }
}

bool UnpackLine(const StoredLine& line, void* context) {
  auto& unpacking = *static_cast<Unpacking*>(context);
  if (line.number > kMaxArticleLines) {
    unpacking.too_many = true;
    return false;
  }
  WarnLongLine(unpacking.in_path, line);
  unpacking.ok =
      unpacking.ok && unpacking.Put(platform::CodePageToUtf8(ShownLine(line.bytes)) + "\n");
  return unpacking.ok;
}

int Unpack(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') return Usage();
  }
  if (args.empty() || args.size() > 2) return Usage();

  std::string error;
  platform::BeneathFd in;
  if (!OpenInput(args[0], in, error)) {
    std::fprintf(stderr, "zara10-tool unpack: %s\n", error.c_str());
    return kExitFailed;
  }
  Unpacking unpacking{args[0], args.size() == 2 ? args[1] : ""};
  StoredLines lines(UnpackLine, &unpacking);
  char buffer[65536];
  size_t got = 0;
  do {
    if (!ReadSome(in.get(), buffer, sizeof buffer, got)) {
      std::fprintf(stderr, "zara10-tool unpack: %s: read error\n", args[0].c_str());
      return kExitFailed;
    }
  } while (got > 0 && lines.Feed(std::string_view(buffer, got)));
  lines.Finish();
  if (unpacking.too_many) {
    std::fprintf(stderr,
                 "zara10-tool unpack: %s: more than %zu lines; the reader shows only those, "
                 "and so does this\n",
                 args[0].c_str(), kMaxArticleLines);
  }
  if (!unpacking.Finish()) {
    std::fprintf(stderr, "zara10-tool unpack: %s\n", unpacking.error.c_str());
    return kExitFailed;
  }
  return 0;
}

const ToolCommand kUnpack("unpack", "unpack IN.DAT [OUT.txt]",
                          "an article file to UTF-8 text (standard output without OUT.txt)",
                          Unpack);

}  // namespace
}  // namespace tool
