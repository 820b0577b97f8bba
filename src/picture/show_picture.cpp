#include "picture/picture.h"

// Arrives with the picture viewer; until then a picture returns at once.
void ShowPicture(const CountedString<255>&, uint8_t) {}
