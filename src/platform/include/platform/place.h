// Where the program is, as its user would name it (the menu and its
// highlighted entry, the article and its top line, the picture, the
// editor), and what it has just done that the screen does not show (a
// bookmark set, a printout). A program tells the machine; the machine
// passes it on to a frontend that can keep or say it (a page's address and
// its text for screen readers), titles as UTF-8. Nothing comes back.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct Place {
  enum class Kind : uint8_t { None, Menu, Article, Picture, Editor };
  Kind kind = Kind::None;
  // How deep it lies: 1 is the top menu, and each menu, article, picture
  // or editor entered from one lies one deeper.
  int level = 0;
  // The menu's number: the one shown, or the one the entry belongs to.
  int menu = 0;
  // The entry: the highlighted one in a menu, the one opened otherwise
  // (an article's picture is its article's); 0 for none (a title picture).
  int entry = 0;
  int position = 0;  // a menu's highlighted line, from 1
  int line = 0;      // an article's top line
  // In the program's code page: the entry's title, and the menu's own name
  // (empty for the top menu).
  std::string_view title;
  std::string_view menu_title;
};

// Tells the machine where the program is now; the same place told twice
// is passed on once.
void ShowPlace(const Place& place);

enum class Notice : uint8_t {
  BookmarkSet,     // number: the slot
  BookmarkOpened,  // number: the slot
  Printed,         // the whole article went to the printer
  PrintStopped,    // the printer failed part of the way
  PrintRefused,    // printing is not allowed here (the bell rang)
};
void ShowNotice(Notice notice, int number = 0);

}  // namespace platform
