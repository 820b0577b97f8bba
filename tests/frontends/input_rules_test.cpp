// The input rules are one rule in every frontend: each frontend's own form
// of a key (a script token, terminal bytes, a DOM key event, an SDL key)
// reaches the program as the same BIOS bytes, and a burst of pointer motion
// reaches it as the same button reads, whichever frontend read it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontends/event_queue.h"
#include "frontends/input_rules.h"
#include "headless/script.h"
#include "web/web_keys.h"
#ifdef TERMINAL_PROBE
#include "terminal/key_decoder.h"
#endif
#ifdef WINDOW_PROBE
#include "window/sdl_keys.h"
#endif

namespace platform {
namespace {

// "ascii,scan" of each key, or "" when there is none.
std::string Bios(const std::vector<InputEvent>& keys) {
  std::string text;
  for (const InputEvent& key : keys) {
    if (!text.empty()) text += " ";
    text += std::to_string(key.ascii) + "," + std::to_string(key.scan);
  }
  return text;
}

std::string FromScript(const std::string& token) {
  std::vector<headless::ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(headless::ParseScript(token, "test", steps, error)) << error;
  std::vector<InputEvent> keys;
  for (const headless::ScriptStep& step : steps) {
    keys.insert(keys.end(), step.events.begin(), step.events.end());
  }
  return Bios(keys);
}

std::string FromDom(const char* code, const char* key, uint8_t modifiers) {
  std::optional<InputEvent> event = web::KeyFromDom(code, key, modifiers);
  return event ? Bios({*event}) : "";
}

#ifdef TERMINAL_PROBE
std::string FromTerminal(const std::string& bytes) {
  terminal::KeyDecoder decoder;
  decoder.Feed(bytes, 0);
  std::vector<InputEvent> keys;
  terminal::TermInput input;
  // Late enough that a lone Esc has stopped waiting for more.
  while (decoder.Next(input, 1000)) {
    InputEvent event;
    event.ascii = input.ascii;
    event.scan = input.scan;
    keys.push_back(event);
  }
  return Bios(keys);
}
#endif

#ifdef WINDOW_PROBE
std::string FromWindow(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers,
                       const char* text) {
  std::vector<InputEvent> keys;
  if (std::optional<InputEvent> key = window::KeyFromSdl(scancode, keycode, modifiers)) {
    keys.push_back(*key);
  }
  if (*text && window::TextWanted(modifiers)) {
    for (const InputEvent& key : window::TextKeys(text)) keys.push_back(key);
  }
  return Bios(keys);
}
#endif

struct KeyCase {
  const char* what;
  const char* bios;  // what every frontend gives
  const char* script;
  const char* terminal;  // null where a terminal has no such form
  const char* dom_code;
  const char* dom_key;
  uint8_t dom_modifiers;
#ifdef WINDOW_PROBE
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  uint16_t sdl_modifiers;
  const char* sdl_text;
#endif
};

#ifdef WINDOW_PROBE
#define SDL_FORM(scancode, keycode, modifiers, text) , scancode, keycode, modifiers, text
#else
#define SDL_FORM(scancode, keycode, modifiers, text)
#endif

const KeyCase kKeyCases[] = {
    // A typed character carries the scan code of its key on a US layout.
    {"typed letter", "97,30", "'a'", "a", "KeyA", "a",
     0 SDL_FORM(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a")},
    {"typed shifted digit row", "33,2", "'!'", "!", "Digit1", "!",
     web::kDomShift SDL_FORM(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, "!")},
    // A character no key types on a US layout: scan code 0.
    {"typed Hungarian letter", "147,0", "'ő'", "\xc5\x91", "BracketLeft", "ő",
     0 SDL_FORM(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, "ő")},
    // Ctrl and Alt together are Alt: the BIOS goes by Alt first.
    {"Ctrl+Alt+letter", "0,45", "Ctrl-Alt-x", "\x1b\x18", "KeyX", "x",
     web::kDomCtrl | web::kDomAlt SDL_FORM(SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL | KMOD_LALT, "")},
    // (A terminal's Alt+letter is Esc and the letter, which tmux and screen
    // send for both: the reader has no Alt letters, so it takes the two keys.)
    {"Alt+letter", "0,45", "Alt-x", nullptr, "KeyX", "x",
     web::kDomAlt SDL_FORM(SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "")},
    {"Ctrl+letter", "24,45", "Ctrl-x", "\x18", "KeyX", "x",
     web::kDomCtrl SDL_FORM(SDL_SCANCODE_X, SDLK_x, KMOD_LCTRL, "")},
    {"Ctrl+Alt+F3", "0,106", "Alt-F3", "\x1b[13;7~", "F3", "F3",
     web::kDomCtrl | web::kDomAlt SDL_FORM(SDL_SCANCODE_F3, SDLK_F3, KMOD_LCTRL | KMOD_LALT, "")},
};

TEST(InputRules, EveryFrontendGivesAKeyTheSameBiosBytes) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FromScript(c.script), c.bios) << "headless";
    EXPECT_EQ(FromDom(c.dom_code, c.dom_key, c.dom_modifiers), c.bios) << "web";
#ifdef TERMINAL_PROBE
    if (c.terminal) {
      EXPECT_EQ(FromTerminal(c.terminal), c.bios) << "terminal";
    }
#endif
#ifdef WINDOW_PROBE
    EXPECT_EQ(FromWindow(c.scancode, c.keycode, c.sdl_modifiers, c.sdl_text), c.bios) << "window";
#endif
  }
}

TEST(InputRules, AltGrTypesItsCharacterAndNoAltKey) {
  // Hungarian AltGr+Q types a backslash.
  EXPECT_EQ(FromDom("KeyQ", "\\", web::kDomAltGraph | web::kDomCtrl | web::kDomAlt), "92,43");
#ifdef WINDOW_PROBE
  EXPECT_EQ(FromWindow(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "\\"), "92,43");
#endif
}

InputEvent Pointer(uint16_t x, uint16_t y, uint8_t buttons) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.mouse_x = x;
  event.mouse_y = y;
  event.buttons = buttons;
  return event;
}

InputEvent Key(uint8_t ascii) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.ascii = ascii;
  return event;
}

std::vector<InputEvent> Drain(EventQueue& queue) {
  std::vector<InputEvent> taken;
  for (InputEvent event; queue.Take(event);) taken.push_back(event);
  return taken;
}

// A press, 200 motions with the button held, and the release: the press
// keeps its place, the motions end where the pointer did, nothing is lost.
TEST(InputRules, ABurstOfMotionKeepsThePressTheLastPlaceAndTheRelease) {
  EventQueue queue;
  queue.Push(Pointer(8, 8, 1));
  for (uint16_t i = 1; i <= 200; ++i) queue.Push(Pointer(static_cast<uint16_t>(8 + i), 16, 1));
  queue.Push(Pointer(300, 100, 0));
  std::vector<InputEvent> taken = Drain(queue);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].mouse_x, 8);
  EXPECT_EQ(taken[0].buttons, 1);
  EXPECT_TRUE(taken[0].more);
  EXPECT_EQ(taken[1].mouse_x, 208);
  EXPECT_EQ(taken[1].buttons, 1);
  EXPECT_EQ(taken[2].mouse_x, 300);
  EXPECT_EQ(taken[2].buttons, 0);
  EXPECT_FALSE(taken[2].more);
}

// Full of keys, the queue still takes every press, release and quit, in order.
TEST(InputRules, AFullQueueDropsKeysButNeverAButtonOrAQuit) {
  EventQueue queue;
  for (size_t i = 0; i < EventQueue::kKeyLimit + 10; ++i) queue.Push(Key('a'));
  queue.Push(Pointer(0, 0, 2));
  queue.Push(Key('b'));
  queue.Push(Pointer(0, 0, 0));
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  queue.Push(quit);
  std::vector<InputEvent> taken = Drain(queue);
  ASSERT_EQ(taken.size(), EventQueue::kKeyLimit + 3);
  EXPECT_EQ(taken[EventQueue::kKeyLimit].buttons, 2);
  EXPECT_EQ(taken[EventQueue::kKeyLimit + 1].buttons, 0);
  EXPECT_EQ(taken.back().kind, InputEvent::Kind::Quit);
}

}  // namespace
}  // namespace platform
