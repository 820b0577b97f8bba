// The promise of the article model, checked on any article: every line that
// is not blank lies in exactly one block, the blocks keep the lines' order,
// and each line's characters (but its indentation and trailing blanks)
// stand in its block's text exactly where the block says the line begins.
// The unit tests and the fuzz target share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontends/article_model.h"

namespace article_check {

inline bool IsBlank(char c) {
  return c == ' ' || c == '\0';
}

inline std::string_view Trimmed(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// "" when the model keeps every character of the lines; otherwise what broke.
inline std::string WhatIsLost(const std::vector<std::string_view>& lines,
                              const platform::ArticleModel& model) {
  using platform::ArticleBlockKind;
  std::vector<bool> covered(lines.size(), false);
  int32_t next_free = 1;
  for (size_t b = 0; b < model.blocks.size(); ++b) {
    const platform::ArticleBlock& block = model.blocks[b];
    std::string at =
        "block " + std::to_string(b) + " (line " + std::to_string(block.first_line) + "): ";
    if (block.first_line < next_free || block.line_count < 1 ||
        block.first_line + block.line_count - 1 > static_cast<int32_t>(lines.size())) {
      return at + "lines out of order or out of the article";
    }
    next_free = block.first_line + block.line_count;
    if (block.line_starts.size() != static_cast<size_t>(block.line_count) ||
        block.line_starts[0] != 0) {
      return at + "one line start a line, the first at 0";
    }
    if (block.kind == ArticleBlockKind::kParagraph && block.text.find('\n') != std::string::npos) {
      return at + "a paragraph keeps a line end";
    }
    if (!block.marker.empty() && block.kind != ArticleBlockKind::kListItem) {
      return at + "a marker outside a list item";
    }
    for (int32_t k = 0; k < block.line_count; ++k) {
      size_t index = static_cast<size_t>(block.first_line - 1 + k);
      covered[index] = true;
      size_t start = block.line_starts[static_cast<size_t>(k)];
      size_t end = k + 1 < block.line_count ? block.line_starts[static_cast<size_t>(k + 1)]
                                            : block.text.size();
      if (start > end || end > block.text.size()) return at + "line starts out of order";
      std::string_view piece(block.text.data() + start, end - start);
      std::string_view own = Trimmed(lines[index]);
      if (k + 1 < block.line_count) {
        // What joins it to the next line: a line end, a blank, or nothing
        // after a hyphen.
        if (!piece.empty() && (piece.back() == '\n' || piece.back() == ' ')) {
          piece.remove_suffix(1);
        } else if (own.empty() || own.back() != '-') {
          return at + "line " + std::to_string(index + 1) + " runs into the next";
        }
      }
      if (k == 0 && !block.marker.empty()) {
        if (own.substr(0, block.marker.size()) != block.marker) {
          return at + "the marker is not the line's own";
        }
        own = Trimmed(own.substr(block.marker.size()));
      }
      // A line group and a pre-formatted block keep indentation before it.
      bool kept = block.kind == ArticleBlockKind::kLineGroup ||
                  block.kind == ArticleBlockKind::kPreformatted;
      size_t indentation = kept && piece.size() > own.size() ? piece.size() - own.size() : 0;
      if (piece.substr(indentation) != own ||
          piece.substr(0, indentation).find_first_not_of(std::string_view(" \0", 2)) !=
              std::string_view::npos) {
        return at + "line " + std::to_string(index + 1) + " reads \"" + std::string(piece) +
               "\", not \"" + std::string(own) + "\"";
      }
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!covered[i] && !Trimmed(lines[i]).empty()) {
      return "line " + std::to_string(i + 1) + " is in no block";
    }
  }
  return "";
}

}  // namespace article_check
