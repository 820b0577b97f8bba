#include "viewer/article.h"
#include "viewer/scramble.h"

void FillScrambleTable() {
  const auto& block = ScrambleBlock();
  ScrambleTable.Length = block[0];
  for (int stored = 1; stored <= 255; ++stored) ScrambleTable.Chars[stored - 1] = block[stored];
}

// The table is read as the 256 bytes it occupies: a stored byte b is the
// offset of its shown code, so b = 0 lands on the length byte.
static_assert(sizeof(CountedString<255>) == 256);

void DescrambleLine(const CountedString<255>& stored, CountedString<80>& text) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(&ScrambleTable);
  // Stored lines are reversed: the shown line starts at the last stored byte,
  // so only the last 80 stored bytes can be seen.
  int shown = stored.Length < 80 ? stored.Length : 80;
  for (int i = 0; i < shown; ++i) text.Chars[i] = table[stored.Chars[stored.Length - 1 - i]];
  text.Length = static_cast<uint8_t>(shown);
}
