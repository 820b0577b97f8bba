// The article the reader has open, for the page (its reading view and its
// screen-reader mirror): the blocks of the one article model, as JSON the
// page sets as it is. Plain C++, tested natively.
//
//   {"title": "...", "lines": N, "blocks": [
//     {"kind": "heading" | "paragraph" | "lines" | "item" | "rule" | "pre",
//      "first": F,          the block's first line of the article (1-based)
//      "text": "...",       what it says, lines of a line group or a
//                           preformatted block ended by "\n" between them
//      "starts": [o, ...],  where each of its article lines begins in text,
//                           in UTF-16 units, line F first
//      "marker": "-"}       a list item's marker; "ordered": true for 1. a)
//   ]}
#pragma once

#include <string>

#include "platform/frontend.h"

namespace platform::web {

std::string ArticleJson(const ShownDocument& document);

}  // namespace platform::web
