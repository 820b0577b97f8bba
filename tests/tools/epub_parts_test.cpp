// The parts of the EPUB export that no reader of the book would notice
// going wrong: the content hash behind its identifier, and the times a zip
// entry can hold.
#include <gtest/gtest.h>

#include <string>

#include "sha256.h"
#include "zip_writer.h"

namespace {

std::string Hex(const std::array<uint8_t, 32>& digest) {
  std::string hex;
  for (uint8_t byte : digest) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 15];
  }
  return hex;
}

TEST(Sha256, KnownDigestsWholeAndInPieces) {
  struct Case {
    std::string input, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    tool::Sha256 whole;
    whole.Add(c.input);
    EXPECT_EQ(Hex(whole.Finish()), c.digest) << c.input.substr(0, 10);
    tool::Sha256 pieces;
    for (size_t at = 0; at < c.input.size(); at += 63) pieces.Add(c.input.substr(at, 63));
    EXPECT_EQ(Hex(pieces.Finish()), c.digest) << c.input.substr(0, 10);
  }
}

TEST(ZipTime, UtcInTwoSecondStepsWithinWhatAZipHolds) {
  // 2001-09-09 01:46:40: year 21 since 1980, month 9, day 9; 01:46:40.
  EXPECT_EQ(tool::ZipTime(1000000000),
            (21u << 25 | 9u << 21 | 9u << 16) | (1u << 11 | 46u << 5 | 20u));
  EXPECT_EQ(tool::ZipTime(1000000001), tool::ZipTime(1000000000));
  EXPECT_EQ(tool::ZipTime(0), 1u << 21 | 1u << 16) << "before 1980: its first second";
  EXPECT_EQ(tool::ZipTime(int64_t{1} << 40), tool::ZipTime(4354819198)) << "after 2107: its last";
}

}  // namespace
