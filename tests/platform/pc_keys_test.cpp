// The one table of PC keys that every frontend maps its own keys onto.
#include "frontends/pc_keys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PcKeys, ModifiersGiveTheBiosCodes) {
  struct Case {
    PcKey key;
    uint8_t modifiers;
    uint8_t ascii, scan;
  } cases[] = {
      {PcKey::F3, 0, 0, 61},
      {PcKey::F3, kShiftHeld, 0, 86},
      {PcKey::F3, kCtrlHeld, 0, 96},
      {PcKey::F3, kAltHeld, 0, 106},
      {PcKey::F10, kShiftHeld, 0, 93},
      {PcKey::F11, 0, 0, 133},
      {PcKey::F12, kAltHeld, 0, 140},
      {PcKey::Up, kShiftHeld, 0, 72},  // shifted cursor keys are the plain ones
      {PcKey::PgDn, kCtrlHeld, 0, 118},
      {PcKey::Enter, kCtrlHeld, 10, 28},
      {PcKey::Tab, kShiftHeld, 0, 15},
      {PcKey::Esc, kAltHeld, 0, 1},
      // Alt decides over Ctrl and Shift, Ctrl over Shift.
      {PcKey::F1, kShiftHeld | kAltHeld, 0, 104},
      {PcKey::F1, kShiftHeld | kCtrlHeld, 0, 94},
  };
  for (const Case& c : cases) {
    std::optional<BiosKey> key = KeyWithModifiers(c.key, c.modifiers);
    ASSERT_TRUE(key) << int(c.key) << "/" << int(c.modifiers);
    EXPECT_EQ(key->ascii, c.ascii) << int(c.key) << "/" << int(c.modifiers);
    EXPECT_EQ(key->scan, c.scan) << int(c.key) << "/" << int(c.modifiers);
  }
  // Ctrl and Alt together: the BIOS goes by Alt.
  EXPECT_EQ(KeyWithModifiers(PcKey::F1, kCtrlHeld | kAltHeld)->scan, 104);
}

TEST(PcKeys, CharacterCombinations) {
  EXPECT_EQ(AltCharacter('x')->scan, 45);
  EXPECT_EQ(AltCharacter('X')->scan, 45);
  EXPECT_EQ(AltCharacter('1')->scan, 120);
  EXPECT_EQ(AltCharacter('0')->scan, 129);
  EXPECT_EQ(AltCharacter('=')->scan, 131);
  EXPECT_FALSE(AltCharacter(';'));
  BiosKey ctrl_z = CtrlLetter('z', 21);  // Z typed on a QWERTZ layout's place of Y
  EXPECT_EQ(ctrl_z.ascii, 26);
  EXPECT_EQ(ctrl_z.scan, 21);
  EXPECT_FALSE(ctrl_z.ctrl_break);
  EXPECT_TRUE(CtrlLetter('C', 46).ctrl_break);
  EXPECT_TRUE(CtrlBreak().ctrl_break);
  EXPECT_EQ(TypedScan('a'), 0x1E);
  EXPECT_EQ(TypedScan('?'), 0x35);
  EXPECT_EQ(TypedScan(0xA0), 0);
}

}  // namespace
}  // namespace platform
