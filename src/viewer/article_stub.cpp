#include "viewer/article.h"

// The article loader arrives with the article viewer; until then start-up
// fills nothing.
void FillScrambleTable() {}
void AllocateBlankLine() {}
