/*
 * Loads the constant table of menu records into the shared MenuCatalogue and builds the group tree
 * around it, so that the menus and the main loop can work from global arrays. A record's index is
 * its slot and its group is the menu it belongs to. The way down the tree is a record whose target
 * is a group number; the way up is MenuParent, which is set by hand, so the two have to agree. The
 * fill has to come before a menu is run from these arrays.
 */
#include "shell/catalogue.h"

#include <cstring>

namespace {

struct CatalogueRecord {
  // Used directly as the slot in MenuCatalogue, with no offset. Numbers may skip, as from 11 to
  // 14, but must be unique, since a later record with the same index overwrites the earlier one.
  int index;
  // Has to be a group with a way in: entry 86 of group 10 has the target "17", and entries 93 and
  // 94 carry group 17.
  uint8_t group;
  uint8_t kind;
  // Read according to kind: a file path, a decimal number kept as text, or empty when the kind
  // needs none. Entry 4 holds "3", the group whose records start at index 24; entry 94 holds "2",
  // an alignment value.
  const char* target;
  const char* title;
};

// The table of contents. Titles are in the reader's code page (437
// with the Hungarian letters at 8Dh, 8Fh, 93h, 96h); a literal is split
// where a hex escape would otherwise swallow the letter after it.
// clang-format off
constexpr CatalogueRecord kCatalogue[] = {
    {1, 1, 1, "DAT\\BEVEZET.DAT", "Begin"},
    {2, 1, 1, "DAT\\KREDICC.DAT", "A z\xA0rt oszt\xA0ly mostani n\x82vsora"},
    {3, 1, 8, "2", "Unalom\x96z\x93: \"r\x94vidke\" elbesz\x82l\x82sek"},
    {4, 1, 8, "3", "Pikt\xA3r\xA0k: a szok\xA0sos"},
    {5, 1, 8, "4", "A M.\x8F.K.O.S.-vitarovat folytat\xA2" "dik!"},
    {6, 1, 8, "5", "\x8Dgy l\xA0tszunk mi"},
    {7, 1, 8, "6", "Lapszemle (fanti newsok)"},
    {8, 1, 8, "7", "Sz\xA0jb\x93rp\x91nk rovat (Brumo Inside)"},
    {9, 1, 8, "8", "RA&Z-rovat (Upgraded...)"},
    {10, 1, 8, "9", "Turk\xA0l\xA2: a t\x94" "bbi marhas\xA0g"},
    {11, 1, 8, "10", "A Roziraz rovat"},
    {14, 2, 12, "DAT\\ARENA.DAT", "Korvenil : Ar\x82na"},
    {15, 2, 12, "DAT\\CYBNOV.DAT", "Ned Vascory : Bossz\xA3szomj"},
    {16, 2, 12, "DAT\\CYBNOV2.DAT", "Ned Vascory : F\x82msz\xA0l"},
    {17, 2, 12, "DAT\\CYBNOV3.DAT", "Ned Vascory : Tombstone"},
    {18, 2, 12, "DAT\\ROVID.DAT", "Tolvar : M\xA0sf\x82lpercesek"},
    {19, 2, 12, "DAT\\CYBROVID.DAT", "Ned Vascory : M\xA0sf\x82lpercesek"},
    {20, 2, 12, "DAT\\ISTENEK.DAT", "Plum\xA2 : Az istenek \x94r\x94kk\x82val\xA2s\xA0g\xA0r\xA2l"},
    {23, 2, 8, "1", "Vissza"},
    {24, 3, 6, "GFX\\COMBAT1.PCX", "Brumo : Combat Zone 1"},
    {25, 3, 6, "GFX\\COMBAT2.PCX", "Brumo : Combat Zone 2"},
    {26, 3, 6, "GFX\\FEJ.PCX", "Brumo : Fej"},
    {27, 3, 6, "GFX\\PEGAZUS.PCX", "Velund : Pegazus"},
    {28, 3, 13, "GFX\\JOSKA0.PCX", "Brumo : J\xA2ska b\xA0" "csi esete"},
    {35, 3, 8, "1", "Vissza"},
    {36, 4, 1, "DAT\\MAKOS.DAT", "Plum\xA2 hozz\xA0sz\xA2l\xA0sa"},
    {37, 4, 1, "DAT\\MAGQRLN.DAT", "Qarlen Ob'rusk hozz\xA0sz\xA2l\xA0sa"},
    {38, 4, 1, "DAT\\MAGKRIT.DAT", "Tolvar hozz\xA0sz\xA2l\xA0sa"},
    {41, 4, 8, "1", "Vissza"},
    {44, 5, 1, "DAT\\AD&D.DAT", "RA&Z (Upgraded...) - Tolvar"},
    {45, 5, 1, "DAT\\CYBIJM.DAT", "Cyberpunk 2.0.2.0. - B.r.u.m.o."},
    {46, 5, 1, "DAT\\IJM.DAT", "\x8Dgy j\xA0t\x82kvezet\x81nk mi - Plum\xA2"},
    {47, 5, 1, "DAT\\MIEP.DAT", "MI\x90P (Minek\x81nk \x8Dgy \x90g a Pof\xA0nk) - Plum\xA2"},
    {49, 5, 8, "1", "Vissza"},
    {50, 6, 1, "DAT\\NEWSAG1.DAT", "Talizm\xA0n 2. - Velund"},
    {51, 6, 1, "DAT\\NEWSAG2.DAT", "Keeper 3. - Velund"},
    {52, 6, 1, "DAT\\NEWSAG3.DAT", "B\xA1" "borholdt\x94lte uts\xA2 - Velund"},
    {53, 6, 1, "DAT\\NEWSAG4.DAT", "D\x82mon 5. - Tolvar"},
    {55, 6, 8, "1", "Vissza"},
    {56, 7, 1, "DAT\\CYBBEVEZ.DAT", "(Ki)Be(r)vezet\x93"},
    {57, 7, 1, "DAT\\CYBHELYR.DAT", "Helyreigaz\xA1t\xA0s"},
    {58, 7, 1, "DAT\\CYBJOHNY.DAT", "Johnny Mnemonic V2.0"},
    {59, 7, 1, "DAT\\CYBMODUL.DAT", "Hulla az \x94" "b\x94lben (kalandmodul)"},
    {60, 7, 1, "DAT\\CYBBANK.DAT", "A bankokr\xA2l a cyberpunk vil\xA0gokban"},
    {61, 7, 1, "DAT\\CYBKAMAT.DAT", "A kamatos kamat kamat\xA0nak kamatja (kalandmodul)"},
    {62, 7, 1, "DAT\\CYBKONYV.DAT", "Cyberk\x94nyvek"},
    {63, 7, 1, "DAT\\CYBSLANG.DAT", "Cyberpunk szleng"},
    {65, 7, 8, "1", "Vissza"},
    {66, 8, 1, "DAT\\GNOM1.DAT", "A gn\xA2mokr\xA2l - Velund"},
    {67, 8, 1, "DAT\\HOBBIT.DAT", "A hobbitokr\xA2l - Tolvar"},
    {68, 8, 1, "DAT\\FLARAK.DAT", "M\x82g \xA3jabb s\xA0rk\xA0nyfattyak - Dromli"},
    {70, 8, 8, "1", "Vissza"},
    {71, 9, 1, "DAT\\INFO.DAT", "Fontos! Olvasd el!"},
    {72, 9, 1, "DAT\\BOOK.DAT", "K\x94nyvismertet\x93 Velundt\x81l"},
    {73, 9, 1, "DAT\\MAGUS.DAT", "M.A.G* k\x94nyvismertet\x93 Tolvartul"},
    {74, 9, 1, "DAT\\BATLTECH.DAT", "Battletech ismertet\x93 Dromlit\x93l"},
    {75, 9, 1, "DAT\\TOBORZAS.DAT", "Dromli : Toborz\xA0s"},
    {76, 9, 1, "DAT\\SHOP.DAT", "Sz\x94gedi b\xA2tismertet\x93 by Dromli"},
    {77, 9, 1, "DAT\\FELVETEL.DAT", "Felv\x82teli story"},
    {78, 9, 1, "DAT\\AGYREM.DAT", "Agyr\x82m"},
    {79, 9, 1, "DAT\\OLVASOK.DAT", "Az olvas\xA2k k\x82rt\x82k"},
    {81, 9, 8, "1", "Vissza"},
    {86, 10, 8, "17", "Sz\x94vegigaz\xA1t\xA0s"},
    {87, 10, 3, "", "Sz\xA1nbe\xA0ll\xA1t\xA0s"},
    {88, 10, 8, "18", "H\xA0tt\x82r"},
    {89, 10, 5, "", "Be\xA0ll\xA1t\xA0sok elment\x82se"},
    {90, 10, 4, "", "Be\xA0ll\xA1t\xA0sok bet\x94lt\x82se"},
    {91, 10, 11, "", "Alapbe\xA0ll\xA1t\xA0sok"},
    {92, 10, 8, "1", "Vissza"},
    {93, 17, 9, "1", "K\x94z\x82pre igaz\xA1t\xA0s"},
    {94, 17, 9, "2", "Balra igaz\xA1t\xA0s"},
    {95, 18, 10, "1", "Felirat"},
    {96, 18, 10, "2", "Minta"},
    {100, 1, 2, "", "End."},
};
// clang-format on
}  // namespace

void FillCatalogue() {
  // Slots the table skips, such as 12, 13 and slot 0, stay all zero, a kind and a group that no
  // record uses. MenuCatalogue must remain a real array for sizeof to cover it, and the cast to
  // void* keeps compilers from warning about clearing a class type bytewise.
  std::memset(static_cast<void*>(MenuCatalogue), 0, sizeof MenuCatalogue);
  for (const CatalogueRecord& record : kCatalogue) {
    MenuEntry& entry = MenuCatalogue[record.index];
    entry.Title.Assign(record.title);
    entry.Kind = record.kind;
    entry.Target.Assign(record.target);
    entry.Group = record.group;
  }
  // Groups count from 1, and GroupCount must reach at least 18 for the assignments below. Every
  // group first gets the top menu as its parent, so only the exceptions need a line of their own.
  for (int group = 1; group <= GroupCount; ++group) {
    MenuParent[group] = 1;
    GroupChoice[group] = 1;
  }
  // A parent of 0 is what makes RunMainLoop quit on Esc. Left at 1, Esc in the top menu would just
  // show it again.
  MenuParent[1] = 0;
  // Groups 17 and 18 are opened from group 10, so Esc climbs from 17 to 10, then to 1, then to 0,
  // which ends the run.
  MenuParent[17] = 10;
  MenuParent[18] = 10;
}
