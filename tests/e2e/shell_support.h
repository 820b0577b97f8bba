// Runs the reader headless on a script and reads back its screen and
// attribute dumps cell by cell, for the shell and menu end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/state.h"
#include "platform/codepage.h"
#include "shell/settings.h"
#include "support/harness.h"

namespace shell_test {

// One `screen` dump plus its `attrs` dump, addressed by (row, column) from 1.
struct Screen {
  std::vector<std::u32string> rows;
  std::string attrs;

  char32_t Char(int row, int column) const {
    const std::u32string& line = rows.at(static_cast<size_t>(row - 1));
    return line.at(static_cast<size_t>(column - 1));
  }
  int Attr(int row, int column) const { return test::AttrAt(attrs, row, column); }
  // The text of columns first..last of a row, as UTF-8.
  std::string Text(int row, int first = 1, int last = 80) const {
    std::string out;
    for (int column = first; column <= last; ++column) platform::AppendUtf8(out, Char(row, column));
    return out;
  }
  bool Valid() const { return rows.size() == 25 && !attrs.empty(); }
};

inline Screen ReadScreen(const test::ScratchDir& dir, const std::string& name) {
  Screen screen;
  for (const std::string& line : test::ScreenLines(dir.Read(name + ".txt"))) {
    std::u32string decoded;
    for (size_t at = 0; at < line.size();) decoded.push_back(platform::NextUtf8(line, at));
    screen.rows.push_back(decoded);
  }
  screen.attrs = dir.Read(name + ".attrs");
  EXPECT_TRUE(screen.Valid()) << "no dump " << name;
  if (!screen.Valid()) screen.rows.assign(25, std::u32string(80, U' '));
  return screen;
}

// Two dumps of the same run show the same screen, text and attributes.
inline void ExpectSameScreen(const test::ScratchDir& dir, const std::string& a,
                             const std::string& b) {
  ASSERT_TRUE(ReadScreen(dir, a).Valid() && ReadScreen(dir, b).Valid());
  EXPECT_EQ(dir.Read(a + ".txt"), dir.Read(b + ".txt")) << a << " / " << b;
  EXPECT_EQ(dir.Read(a + ".attrs"), dir.Read(b + ".attrs")) << a << " / " << b;
}

// Script text that dumps both the screen and the attributes as NAME.txt and
// NAME.attrs.
inline std::string Dump(const std::string& name) {
  return " screen " + name + ".txt attrs " + name + ".attrs ";
}

// Repeats a token n times.
inline std::string Times(int n, const std::string& token) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " " + token;
  return out + " ";
}

// The box of a group's menu as it is drawn: for the checks of every group.
struct Box {
  int left, right, top, bottom;
};

// The highlighted entry row of the box on screen (0 if none): the bar
// covers the blank interior column two to the right of the left edge.
inline int HighlightedRow(const Screen& screen, const Box& box) {
  int found = 0;
  for (int row = box.top + 1; row < box.bottom; ++row) {
    if (screen.Attr(row, box.left + 2) != 0) found = found ? -1 : row;
  }
  return found;
}

// The caption backdrop's character at a cell: the text runs on over rows 2
// to 25 without restarting a row.
inline char32_t BackdropChar(int row, int column) {
  const std::string unit = "Kvarn Ultra X.   ";
  return static_cast<unsigned char>(unit[static_cast<size_t>((row - 2) * 80 + column - 1) % 17]);
}

// True when every cell of rows 2 to 25 outside the box holds the caption
// backdrop: no remains of an earlier menu are left.
inline bool OnlyBoxOnCaptionBackdrop(const Screen& screen, const Box& box) {
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool in_box =
          row >= box.top && row <= box.bottom && column >= box.left && column <= box.right;
      if (!in_box && screen.Char(row, column) != BackdropChar(row, column)) return false;
    }
  }
  return true;
}

// The 267 bytes of a settings file holding the default scheme of
// display_scheme (0 colour, 1 monochrome), with its own two bytes after it.
inline std::string DefaultSettingsFile(uint8_t display_scheme, uint8_t pictures) {
  uint8_t saved = DisplayScheme;
  DisplayScheme = display_scheme;
  ApplyDefaultScheme();
  std::string bytes(reinterpret_cast<const char*>(AttrTable), AttrTableSize);
  for (uint8_t item : {display_scheme, HighlightMask, MenuAlign, BackdropKind, pictures})
    bytes.push_back(static_cast<char>(item));
  DisplayScheme = saved;
  return bytes;
}

// The switches that start the reader at the top menu without a question:
// colour scheme, no pictures.
inline const std::vector<std::string> kColourNoPictures = {"S", "N"};

}  // namespace shell_test
