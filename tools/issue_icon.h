// The project's icon: the first letter of the first title picture, as the
// reader shows that picture, at any size. The desktop's icons are drawn
// from the sample issue at build time; an issue published for the web gets
// its own from its own picture.
#pragma once

#include <string>
#include <vector>

#include "frontends/render.h"
#include "picture/pcx_decoder.h"

namespace tool {

// The square of the picture the icon shows: the first letter of the title.
struct IconSquare {
  int left, top, side;
};
inline constexpr IconSquare kIconSquare{38, 61, 28};

// The square resampled to size x size by area averaging: every picture
// pixel counts by how much of it an icon pixel covers, so the pixels stay
// crisp at whole multiples and blend evenly in between.
platform::RgbImage DrawIcon(const PcxPicture& picture, IconSquare square, int size);

// The icon of the issue in dir, from its first title picture, as a PNG of
// each size. False (with a warning) when the issue lacks the picture or it
// cannot be read.
bool IssueIconPngs(const std::string& dir, const std::vector<int>& sizes,
                   std::vector<std::string>& pngs);

}  // namespace tool
