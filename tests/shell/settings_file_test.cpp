#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/state.h"
#include "platform/fake_frontend.h"
#include "shell/settings.h"
#include "support/harness.h"

namespace {

// A settings file that differs from both default schemes in every item.
std::string StoredSettings() {
  std::string bytes(SettingsFileSize, '\0');
  for (int i = 0; i < AttrTableSize; ++i) bytes[i] = static_cast<char>((i * 7 + 1) & 0x7F);
  bytes[262] = 1;  // monochrome scheme
  bytes[263] = 3;  // highlight mask
  bytes[264] = 2;  // left-aligned
  bytes[265] = 2;  // pattern backdrop
  bytes[266] = 0;  // no pictures
  return bytes;
}

std::string CurrentSettings() {
  std::string bytes(reinterpret_cast<const char*>(AttrTable), AttrTableSize);
  for (uint8_t item : {DisplayScheme, HighlightMask, MenuAlign, BackdropKind, VgaPictures})
    bytes.push_back(static_cast<char>(item));
  return bytes;
}

std::string DefaultsFor(uint8_t scheme, uint8_t pictures) {
  uint8_t saved = DisplayScheme;
  DisplayScheme = scheme;
  ApplyDefaultScheme();
  VgaPictures = pictures;
  std::string bytes = CurrentSettings();
  DisplayScheme = saved;
  return bytes;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() : machine_(Options()) {}
  platform::MachineOptions Options() {
    platform::MachineOptions options;
    options.issue_dir = dir_.path();
    return options;
  }
  test::ScratchDir dir_;
  test::FakeMachine machine_;
};

// What a load leaves behind for each file length, starting from colour
// scheme 0 and pictures switched on (1).
TEST_F(SettingsFileTest, LoadFollowsTheFailureRulesForEveryLength) {
  const std::string stored = StoredSettings();
  std::string kept_but_pictures = stored;
  kept_but_pictures[266] = 1;
  struct Case {
    int length;  // -1: no file at all
    bool complete;
    std::string state_after;
  };
  const Case cases[] = {
      {-1, false, DefaultsFor(0, 1)},
      {0, false, DefaultsFor(0, 1)},
      {262, false, DefaultsFor(0, 1)},  // scheme byte missing: the scheme in force chooses
      {263, false, DefaultsFor(1, 1)},  // the file's scheme byte chooses the defaults
      {266, false, kept_but_pictures},  // everything kept, pictures unchanged, still failed
      {267, true, stored},
      {300, true, stored},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_ / SettingsFile);
    if (c.length >= 0) {
      std::string bytes = stored;
      bytes.resize(static_cast<size_t>(c.length), 'x');
      dir_.Write(SettingsFile, bytes);
    }
    std::memset(AttrTable, 0x44, sizeof AttrTable);
    DisplayScheme = 0;
    VgaPictures = 1;
    HighlightMask = MenuAlign = BackdropKind = 9;
    EXPECT_EQ(LoadSettings(), c.complete) << c.length;
    EXPECT_EQ(CurrentSettings(), c.state_after) << c.length;
  }
}

TEST_F(SettingsFileTest, SaveWritesTheStateAndLoadGivesItBack) {
  DisplayScheme = 1;
  ApplyDefaultScheme();
  AttrTable[65] = 0x1E;
  HighlightMask = 4;
  MenuAlign = 2;
  BackdropKind = 2;
  VgaPictures = 1;
  const std::string state = CurrentSettings();
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(dir_.Read(SettingsFile), state);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);

  DisplayScheme = 0;
  ApplyDefaultScheme();
  VgaPictures = 0;
  ASSERT_TRUE(LoadSettings());
  EXPECT_EQ(CurrentSettings(), state);
}

// The new file is written apart and renamed over the old one, so a save
// that cannot be completed leaves the old file as it was, and nothing else.
TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFile) {
  const std::string stored = StoredSettings();
  dir_.Write(SettingsFile, stored);
  DisplayScheme = 0;
  ApplyDefaultScheme();
  {
    test::FileSizeLimit full_disk(100);  // the new file's write fails at byte 101
    EXPECT_FALSE(SaveSettings());
  }
  EXPECT_EQ(dir_.Read(SettingsFile), stored);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
  // A later save that can go ahead reports success.
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(dir_.Read(SettingsFile).size(), 267u);
}

}  // namespace
