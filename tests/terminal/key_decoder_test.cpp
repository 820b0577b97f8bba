#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

// What the decoder makes of bytes that arrive at once, as "a,s" pairs
// ("27,1") and "m:col,row,buttons" for mouse reports; a lone Esc at the end
// is resolved by letting its wait run out.
std::string Decode(KeyDecoder& decoder, const std::string& bytes) {
  decoder.Feed(bytes, 0);
  std::string out;
  TermInput input;
  int64_t now_ms = 0;
  for (int round = 0; round < 4; ++round, now_ms += 1000) {
    while (decoder.Next(input, now_ms)) {
      if (!out.empty()) out += ' ';
      if (input.kind == TermInput::Kind::Mouse) {
        out += "m:" + std::to_string(input.column) + "," + std::to_string(input.row) + "," +
               std::to_string(input.buttons);
      } else {
        out += std::to_string(input.ascii) + "," + std::to_string(input.scan);
        if (input.ctrl_break) out += "!";
      }
    }
  }
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string keys;
};

TEST(KeyDecoder, KeysArriveAsTheBiosDeliversThem) {
  const std::vector<Case> cases = {
      {"letters, with the scan codes of their US keys", "aZ", "97,30 90,44"},
      {"enter", "\r", "13,28"},
      {"backspace as DEL", "\x7f", "8,14"},
      {"ctrl-c is the break key", "\x03", "3,46!"},
      {"arrows, normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", "0,72 0,80 0,75 0,77"},
      {"arrows, application mode", "\x1bOA\x1bOB", "0,72 0,80"},
      {"home end, three forms", "\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~", "0,71 0,79 0,71 0,71 0,79"},
      {"page and edit keys", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", "0,73 0,81 0,82 0,83"},
      {"F1-F4 and F5-F10", "\x1bOP\x1bOS\x1b[15~\x1b[21~", "0,59 0,62 0,63 0,68"},
      {"xterm ctrl-F3, ctrl-F10", "\x1b[1;5R\x1b[21;5~", "0,96 0,103"},
      {"xterm alt-F1, alt-F5", "\x1b[1;3P\x1b[15;3~", "0,104 0,108"},
      {"esc then F3 is alt-F3", "\x1b\x1bOR", "0,106"},
      {"esc then F10 is alt-F10", "\x1b\x1b[21~", "0,113"},
      {"linux console F1, F5", "\x1b[[A\x1b[[E", "0,59 0,63"},
      {"rxvt ctrl-F1", "\x1b[11^", "0,94"},
      {"xterm shift-F3, shift-F10", "\x1b[1;2R\x1b[21;2~", "0,86 0,93"},
      {"rxvt and linux console shift-F3, shift-F10", "\x1b[25~\x1b[34~", "0,86 0,93"},
      {"ctrl arrows", "\x1b[1;5D\x1b[1;5C", "0,115 0,116"},
      {"Hungarian letters typed as UTF-8", "\xc5\x91\xc5\xb1\xc3\x8d\xc3\x81\xc3\xa9",
       "147,0 150,0 141,0 143,0 130,0"},
      {"letters the code page lacks are dropped", "\xc5\x90x\xe2\x82\xac", "120,45"},
      {"broken UTF-8 is dropped", "\xff\xc3(a", "40,10 97,30"},
      {"unknown sequences vanish whole", "\x1b[99~\x1b[?1;2cq", "113,16"},
      {"a lone Esc", "\x1b", "27,1"},
      {"two Escs", "\x1b\x1b", "27,1 27,1"},
      {"esc and a control character", "\x1b\r", "27,1 13,28"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.bytes), c.keys) << c.name;
  }
}

// Esc typed just before another key, as tmux (default escape-time, 500 ms)
// and GNU screen hand the pair on, recorded from both: Esc and then the key,
// except that Esc before a function key is Alt with it (a bookmark).
TEST(KeyDecoder, EscJoinedToTheNextKeyIsEscThenTheKey) {
  const std::vector<Case> cases = {
      {"tmux: Esc Home", "\x1b[1;3H", "27,1 0,71"},
      {"tmux: Esc End", "\x1b[1;3F", "27,1 0,79"},
      {"tmux and screen: Esc Down", "\x1b\x1b[B", "27,1 0,80"},
      {"tmux: Esc Up", "\x1b\x1b[A", "27,1 0,72"},
      {"tmux and screen: Esc PgUp", "\x1b\x1b[5~", "27,1 0,73"},
      {"tmux: Esc Del, Esc Ins", "\x1b\x1b[3~\x1b\x1b[2~", "27,1 0,83 27,1 0,82"},
      {"screen: Esc Home (keypad mode)", "\x1b\x1bOH", "27,1 0,71"},
      {"screen: Esc Home", "\x1b\x1b[H", "27,1 0,71"},
      {"tmux and screen: Esc x", "\x1bx", "27,1 120,45"},
      {"tmux and screen: Esc 1",
       "\x1b"
       "1",
       "27,1 49,2"},
      {"tmux and screen: Esc Enter", "\x1b\r", "27,1 13,28"},
      {"tmux: Esc Esc", "\x1b\x1b", "27,1 27,1"},
      {"xterm's Alt-PgDn, Alt-Right", "\x1b[6;3~\x1b[1;3C", "27,1 0,81 27,1 0,77"},
      {"tmux and screen: Esc F3 is Alt-F3", "\x1b\x1bOR", "0,106"},
      {"tmux and screen: Esc F5 is Alt-F5", "\x1b\x1b[15~", "0,108"},
      {"xterm's Alt-F3 stays", "\x1b[1;3R", "0,106"},
      {"Esc and a mouse report", "\x1b\x1b[<0;3;4M", "27,1 m:3,4,1"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoder, MouseReportsKeepTheHeldButtons) {
  KeyDecoder decoder;
  // Left down, drag, right down too, left up, right up (SGR form).
  EXPECT_EQ(Decode(decoder, "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<2;11;6M\x1b[<0;11;6m\x1b[<2;12;6m"),
            "m:10,5,1 m:11,5,1 m:11,6,3 m:11,6,2 m:12,6,0");
  // The wheel is no button; the old three-byte form also works.
  EXPECT_EQ(Decode(decoder, "\x1b[<64;1;1M\x1b[M !!\x1b[M#!!"), "m:1,1,1 m:1,1,0");
}

TEST(KeyDecoder, LoneEscWaitsOnlyItsShortWhile) {
  KeyDecoder decoder(25);
  TermInput input;
  decoder.Feed("\x1b", 100);
  EXPECT_FALSE(decoder.Next(input, 110));
  EXPECT_EQ(decoder.MsUntilTimeout(110), 15);
  EXPECT_TRUE(decoder.Next(input, 125));
  EXPECT_EQ(input.ascii, 27);
  EXPECT_EQ(decoder.MsUntilTimeout(125), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsJoined) {
  KeyDecoder decoder(25);
  TermInput input;
  decoder.Feed("\x1b[1;", 0);
  EXPECT_FALSE(decoder.Next(input, 5));
  decoder.Feed("5R", 10);
  ASSERT_TRUE(decoder.Next(input, 10));
  EXPECT_EQ(input.ascii, 0);
  EXPECT_EQ(input.scan, 96);
}

TEST(KeyDecoder, TerminfoSequencesComeFirst) {
  KeyDecoder decoder;
  decoder.AddSequence("\x1b[Y7", NamedKey::F7);  // a terminal's own idea
  EXPECT_EQ(Decode(decoder, "\x1b[Y7\x1b[A"), "0,65 0,72");
}

// Found by the term_input fuzzer: the digits of an SS3 key overflowed the
// modifier (undefined behaviour, caught by the sanitizer build).
TEST(KeyDecoder, EndlessModifierDigitsStillGiveTheKey) {
  KeyDecoder decoder;
  std::string keys = Decode(decoder, "\x1bO" + std::string(40, '1') + "P");
  EXPECT_EQ(keys.substr(0, 2), "0,") << keys;
  EXPECT_EQ(keys.find(' '), std::string::npos) << keys;
}

}  // namespace
}  // namespace platform::terminal
