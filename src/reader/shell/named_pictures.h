// The pictures the program names outside the catalogue: the title pictures
// with their shares of the 1..100 draw, and the three that follow a series.
#pragma once

#include <cstdint>

struct TitlePictureShare {
  uint8_t LastDraw;  // the picture is shown for draws up to this one
  const char* File;
};

inline constexpr TitlePictureShare TitlePictures[] = {
    {10, "GFX\\K10SR2.PCX"}, {20, "GFX\\K10CYBER.PCX"}, {35, "GFX\\K10MAGUS.PCX"},
    {40, "GFX\\K10TF.PCX"},  {100, "GFX\\LOG.PCX"},
};

inline constexpr const char* SeriesPictures[] = {"GFX\\JOSKA1.PCX", "GFX\\JOSKA2.PCX",
                                                 "GFX\\JOSKA3.PCX"};
