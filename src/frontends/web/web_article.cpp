#include "web_article.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/codepage.h"

namespace platform::web {
namespace {

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char ch : utf8) {
    unsigned char byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Characters as JavaScript counts them: every glyph of the code page is
// one UTF-16 unit.
uint32_t Utf16Length(std::string_view utf8) {
  uint32_t units = 0;
  size_t pos = 0;
  while (pos < utf8.size()) units += NextUtf8(utf8, pos) > 0xFFFF ? 2 : 1;
  return units;
}

std::string_view LineOf(const ShownDocument& document, int32_t line) {
  uint32_t begin = line > 1 ? document.line_ends[line - 2] : 0;
  uint32_t end = document.line_ends[line - 1];
  return {reinterpret_cast<const char*>(document.text) + begin, end - begin};
}

struct Block {
  std::string kind;
  int32_t first = 1;
  std::string text;  // UTF-8
  std::vector<uint32_t> starts;
};

void AppendBlock(std::string& out, const Block& block) {
  out += "{\"kind\":";
  AppendJsonString(out, block.kind);
  out += ",\"first\":" + std::to_string(block.first) + ",\"text\":";
  AppendJsonString(out, block.text);
  out += ",\"starts\":[";
  for (size_t i = 0; i < block.starts.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(block.starts[i]);
  }
  out += "]}";
}

bool Blank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// Runs of lines between blank ones, each as its lines.
std::vector<Block> BlocksOf(const ShownDocument& document) {
  std::vector<Block> blocks;
  bool in_block = false;
  for (int32_t line = 1; line <= document.lines; ++line) {
    std::string_view bytes = LineOf(document, line);
    if (Blank(bytes)) {
      in_block = false;
      continue;
    }
    if (!in_block) {
      blocks.push_back(Block{"lines", line, {}, {}});
      in_block = true;
    } else {
      blocks.back().text += '\n';
    }
    Block& block = blocks.back();
    block.starts.push_back(Utf16Length(block.text));
    block.text += CodePageToUtf8(bytes);
  }
  return blocks;
}

}  // namespace

std::string ArticleJson(const ShownDocument& document) {
  std::string out = "{\"title\":";
  AppendJsonString(out, CodePageToUtf8(std::string_view(
                            reinterpret_cast<const char*>(document.title), document.title_size)));
  out += ",\"lines\":" + std::to_string(document.lines) + ",\"blocks\":[";
  std::vector<Block> blocks = BlocksOf(document);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i) out += ',';
    AppendBlock(out, blocks[i]);
  }
  out += "]}";
  return out;
}

}  // namespace platform::web
