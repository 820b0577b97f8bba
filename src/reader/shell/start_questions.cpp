#include <string_view>

#include "common/state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "shell/shell_steps.h"

namespace {

// Keys are taken byte by byte as the keyboard gives them: the 0 before an
// extended key is just another unwanted byte, and its scan code counts as
// if it had been typed (the Right arrow, 77, answers "M").
uint8_t AskUntil(std::string_view question, std::string_view answers) {
  platform::ConsoleWriteLine();
  platform::ConsoleWrite(question);
  for (;;) {
    uint8_t key = platform::ReadKey();
    if (answers.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

void ApplySwitch(char first) {
  switch (first) {
    case 'M':
    case 'm':
      DisplayScheme = kMonochromeDisplay;
      break;
    case 'S':
    case 's':
      DisplayScheme = kColourDisplay;
      break;
    case 'V':
    case 'v':
      VgaPictures = kPicturesShown;
      break;
    case 'N':
    case 'n':
      VgaPictures = kPicturesHidden;
      break;
    default:
      break;
  }
}

}  // namespace

void SettleSchemeAndPictures(const std::vector<std::string>& dos_parameters) {
  bool parameters_given = !dos_parameters.empty();
  if (parameters_given) {
    DisplayScheme = kDisplayUndecided;
    VgaPictures = kPicturesUndecided;
    // Only the first letter counts; a later switch overrides an earlier one.
    for (const std::string& parameter : dos_parameters) {
      if (!parameter.empty()) ApplySwitch(parameter[0]);
    }
  }
  if (!parameters_given || DisplayScheme == kDisplayUndecided) {
    uint8_t key = AskUntil(
        "  Mono vagy Sz\xA1nes m\xA2"
        "d? ",
        "MSms");
    DisplayScheme = key == 'M' || key == 'm' ? kMonochromeDisplay : kColourDisplay;
  }
  if (!parameters_given || VgaPictures == kPicturesUndecided) {
    uint8_t key = AskUntil("  VGA vagy nem? ", "NVnv");
    VgaPictures = key == 'V' || key == 'v' ? kPicturesShown : kPicturesHidden;
  }
}
