#include "common/menu_catalogue.h"

#include <limits>
#include <string_view>

// Decimal text to integer as the DOS run-time library converts it: blanks
// before the number are skipped, an optional sign, then digits to the end.
// Anything else, an empty text or a value beyond 32 bits gives 0.
uint8_t TargetNumber(const MenuEntry& entry) {
  std::string_view text = entry.Target.View();
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size()) return 0;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return 0;
    value = value * 10 + (text[at] - '0');
    if (value > std::numeric_limits<int32_t>::max() + int64_t{1}) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<uint8_t>(value & 0xFF);
}

int EntryAtPosition(uint8_t group, int position) {
  int count = 0;
  for (int index = 1; index <= CatalogueScanned; ++index) {
    if (MenuCatalogue[index].Group == group && ++count == position) return index;
  }
  return 0;
}

int PositionOfEntry(uint8_t group, int index) {
  int count = 0;
  for (int i = 1; i <= index && i <= CatalogueScanned; ++i) {
    if (MenuCatalogue[i].Group == group) ++count;
  }
  return count;
}

int GroupOpener(int group) {
  if (group < 1 || group > GroupCount || MenuParent[group] == 0) return 0;
  for (int index = 1; index <= CatalogueScanned; ++index) {
    const MenuEntry& entry = MenuCatalogue[index];
    if (entry.Kind == KindGroup && entry.Group == MenuParent[group] &&
        TargetNumber(entry) == group) {
      return index;
    }
  }
  return 0;
}

int GroupLevel(int group) {
  if (group < 1 || group > GroupCount) return 2;
  int level = 1;
  // Bounded: a parent table that ran in a circle still ends.
  for (int steps = 0; steps < GroupCount && group >= 1 && group <= GroupCount; ++steps) {
    group = MenuParent[group];
    if (group == 0) break;
    ++level;
  }
  return level;
}
