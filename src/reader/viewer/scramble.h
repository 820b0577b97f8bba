// The substitution that article files are stored with. The reader undoes it
// through ScrambleTable; the article tool applies it. Both take it from here,
// so a packed file always reads back as it was written.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Stored byte -> shown code. Index 0 is the table's own length byte (255),
// which is what the descrambler finds for a stored byte 0.
const std::array<uint8_t, 256>& ScrambleBlock();

// The two shown codes that no stored byte can give: their stored bytes would
// be 13 (line end) and 26 (end of file). Code 0 shows as a blank like 20h;
// code 127 is the little house glyph, which no article uses.
constexpr uint8_t UnstorableCodeBlank = 0;
constexpr uint8_t UnstorableCodeHouse = 127;

// The stored byte whose entry is this shown code; none for the two codes above.
std::optional<uint8_t> ScrambleCode(uint8_t shown);
