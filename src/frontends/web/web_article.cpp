/*
 * Turns an open document into the JSON text that describes its article. The raw code page bytes
 * are first cut into lines, the shared article model groups those lines into blocks, and each
 * block is then appended to one growing string. Text stays in the code page until it is written
 * out, because the model's offsets count its bytes; conversion to UTF-8 comes just before JSON
 * escaping.
 */
#include "web_article.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "frontends/article_model.h"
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

std::string_view Bytes(const uint8_t* bytes, size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

// A block's text as the page reads it: a line end the block keeps (the
// byte before one of its lines) stays a line end; every other byte is its
// glyph, the line feed's own glyph too. One UTF-16 unit a byte, so the
// lines' offsets stand as they are.
std::string PageText(const ArticleBlock& block) {
  std::string utf8;
  for (size_t i = 0; i < block.text.size(); ++i) {
    // The binary search needs line_starts in ascending order. With text "ab\ncd" and starts 0 and
    // 3, the line feed at 2 counts as a line end because 3 is a start.
    bool line_end = block.text[i] == '\n' &&
                    std::binary_search(block.line_starts.begin(), block.line_starts.end(), i + 1);
    if (line_end) {
      utf8 += '\n';
    } else {
      AppendUtf8(utf8, CodePageGlyph(static_cast<uint8_t>(block.text[i])));
    }
  }
  return utf8;
}

const char* KindName(ArticleBlockKind kind) {
  switch (kind) {
    case ArticleBlockKind::kHeading:
      return "heading";
    case ArticleBlockKind::kParagraph:
      return "paragraph";
    case ArticleBlockKind::kLineGroup:
      return "lines";
    case ArticleBlockKind::kListItem:
      return "item";
    case ArticleBlockKind::kRule:
      return "rule";
    case ArticleBlockKind::kPreformatted:
      return "pre";
  }
  // Reached only by a value outside the cases above; the block then reads as plain text.
  return "paragraph";
}

void AppendBlock(std::string& out, const ArticleBlock& block) {
  out += "{\"kind\":\"";
  out += KindName(block.kind);
  out += "\",\"first\":" + std::to_string(block.first_line) + ",\"text\":";
  AppendJsonString(out, PageText(block));
  out += ",\"starts\":[";
  for (size_t i = 0; i < block.line_starts.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(block.line_starts[i]);
  }
  out += ']';
  if (block.kind == ArticleBlockKind::kListItem) {
    out += ",\"marker\":";
    AppendJsonString(out, CodePageToUtf8(block.marker));
    if (IsOrderedMarker(block.marker)) out += ",\"ordered\":true";
  }
  out += '}';
}

}  // namespace

std::string ArticleJson(const ShownDocument& document) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(document.lines));
  uint32_t begin = 0;
  for (int32_t i = 0; i < document.lines; ++i) {
    // Each end is exclusive and is the next line's beginning: ends 5 and 9 give bytes 0-4 and 5-8.
    // The views borrow document.text, so nothing is copied here.
    uint32_t end = document.line_ends[i];
    lines.push_back(Bytes(document.text + begin, end - begin));
    begin = end;
  }
  ArticleModel model = BuildArticleModel(lines);

  std::string out = "{\"title\":";
  AppendJsonString(out, CodePageToUtf8(Bytes(document.title, document.title_size)));
  out += ",\"lines\":" + std::to_string(document.lines) + ",\"blocks\":[";
  for (size_t i = 0; i < model.blocks.size(); ++i) {
    if (i) out += ',';
    AppendBlock(out, model.blocks[i]);
  }
  out += "]}";
  return out;
}

}  // namespace platform::web
