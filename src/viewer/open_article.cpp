#include "viewer/viewer.h"

// Arrives with the article viewer; until then choosing an article returns at once.
void OpenArticle(const CountedString<255>&, uint8_t, uint8_t, int32_t) {}
