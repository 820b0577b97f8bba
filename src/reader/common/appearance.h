// The appearance that every screen is drawn in: one attribute per character
// code plus six interface colours, and the option bytes. The shell loads and
// saves them (ZARA10.CFG); the screen, menu, viewer and editor use them.
#pragma once

#include <cstdint>

constexpr int CaptionCapitalAttr = 256;
constexpr int CaptionLowerAttr = 257;
constexpr int CaptionDotAttr = 258;
constexpr int BackdropSpaceAttr = 259;
constexpr int BarAttr = 260;
constexpr int PatternAttr = 261;
constexpr int AttrTableSize = 262;

inline uint8_t AttrTable[AttrTableSize];
inline uint8_t HighlightMask = 0;
// MenuAlign: titles centred in their box when kMenuCentred, at its left
// for any other value.
constexpr uint8_t kMenuCentred = 1;
constexpr uint8_t kMenuLeft = 2;
inline uint8_t MenuAlign = 0;
// BackdropKind: the caption text, the shaded pattern, or (any other value)
// nothing behind the menus.
constexpr uint8_t kCaptionBackdrop = 1;
constexpr uint8_t kPatternBackdrop = 2;
inline uint8_t BackdropKind = 0;
