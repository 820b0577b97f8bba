#include "viewer/position.h"

int32_t PositionPercent(int16_t top_line, int16_t line_count) {
  int32_t span = int32_t{line_count} - 23;
  // The last line is on screen: the article is read to its end. (The span
  // guard only matters for a top line below 1 in a short article.)
  if (int32_t{line_count} - 22 <= top_line || span <= 0) return 100;
  int32_t scaled = (int32_t{top_line} - 1) * 100;
  // Halves round away from zero.
  if (scaled >= 0) return (2 * scaled + span) / (2 * span);
  return -((-2 * scaled + span) / (2 * span));
}

void RightAligned(int32_t number, char* field, int width) {
  char text[12];
  int length = 0;
  int64_t magnitude = number < 0 ? -int64_t{number} : number;
  do {
    text[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) text[length++] = '-';
  // text holds the number backwards; fill the field from its right end.
  for (int i = 0; i < width; ++i) field[width - 1 - i] = i < length ? text[i] : ' ';
}
