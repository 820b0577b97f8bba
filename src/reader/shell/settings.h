// The appearance settings and the file ZARA10.CFG that keeps them.
#pragma once

#include "common/appearance.h"

constexpr const char* SettingsFile = "ZARA10.CFG";
constexpr int SettingsFileSize = 267;

void ApplyDefaultScheme();
bool LoadSettings();
bool SaveSettings();
