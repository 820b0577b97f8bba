#include "viewer/article.h"
#include "viewer/scramble.h"

void FillScrambleTable() {
  const auto& block = ScrambleBlock();
  ScrambleTable.Length = block[0];
  for (int stored = 1; stored <= 255; ++stored) ScrambleTable.Chars[stored - 1] = block[stored];
}

void DescrambleLine(const CountedString<255>& stored, CountedString<80>& text) {
  // Stored lines are reversed: the shown line starts at the last stored byte,
  // so only the last 80 stored bytes can be seen.
  text.Length = 0;
  int shown = stored.Length < 80 ? stored.Length : 80;
  for (int i = 0; i < shown; ++i) {
    uint8_t byte = stored.Chars[stored.Length - 1 - i];
    text.Chars[i] = byte == 0 ? ScrambleTable.Length : ScrambleTable.Chars[byte - 1];
  }
  text.Length = static_cast<uint8_t>(shown);
}
