#include "key_decoder.h"

#include <array>
#include <optional>

#include "csi_numbers.h"
#include "esc_prefix.h"
#include "frontends/input_rules.h"
#include "platform/codepage.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1B;
constexpr size_t kLongestSequence = 64;  // beyond this a CSI is garbage

// The number in a "~" sequence (ESC [ n ~) and the key it names.
std::optional<NamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::Home;
    case 2:
      return NamedKey::Ins;
    case 3:
      return NamedKey::Del;
    case 4:
    case 8:
      return NamedKey::End;
    case 5:
      return NamedKey::PgUp;
    case 6:
      return NamedKey::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(number - 11);
    case 23:
    case 24:
      return FunctionKey(number - 12);
    default:
      return std::nullopt;
  }
}

// rxvt and the Linux console send Shift-F3 to Shift-F10 as F13 to F20
// (their Shift-F1 and Shift-F2 are F11 and F12 and cannot be told apart).
std::optional<NamedKey> ShiftedTildeKey(int number) {
  constexpr int kF13ToF20[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int k = 0; k < 8; ++k) {
    if (kF13ToF20[k] == number) return FunctionKey(k + 3);
  }
  return std::nullopt;
}

// The final letter of ESC [ 1 ; m X or ESC O X and the key it names.
std::optional<NamedKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return NamedKey::Up;
    case 'B':
      return NamedKey::Down;
    case 'C':
      return NamedKey::Right;
    case 'D':
      return NamedKey::Left;
    case 'H':
      return NamedKey::Home;
    case 'F':
      return NamedKey::End;
    case 'P':
      return NamedKey::F1;
    case 'Q':
      return NamedKey::F2;
    case 'R':
      return NamedKey::F3;
    case 'S':
      return NamedKey::F4;
    default:
      return std::nullopt;
  }
}

// xterm sends the modifiers as 1 + bits; none (or 0) means 1.
uint8_t Modifiers(int parameter) {
  return parameter > 1 ? static_cast<uint8_t>((parameter - 1) & 0x0F) : 0;
}

TermInput Key(BiosKey key) {
  TermInput input;
  input.ascii = key.ascii;
  input.scan = key.scan;
  input.ctrl_break = key.ctrl_break;
  return input;
}

TermInput Key(PcKey key, uint8_t modifiers = 0) {
  return Key(KeyWithModifiers(key, modifiers).value_or(BiosKey{}));
}

// A control code a terminal sends for Ctrl with a letter (1 for Ctrl-A).
bool IsCtrlLetter(char byte) {
  return byte >= 0x01 && byte <= 0x1A;
}

TermInput CtrlLetterKey(char byte, uint8_t modifiers) {
  KeyStroke stroke;
  stroke.place = static_cast<char>('a' + byte - 1);
  stroke.held = modifiers;
  return Key(StrokeKey(stroke).value_or(BiosKey{}));
}

// Alt reported with a key that the reader reads only without it: the Esc
// that tmux or screen joined to the key, or Alt that a terminal sends as one.
// Ctrl and Alt together are another combination.
bool AltMeansEsc(NamedKey key, uint8_t modifiers) {
  return (modifiers & kAlt) && !(modifiers & kCtrl) && EscBeforeKey(key) == EscBefore::TwoKeys;
}

}  // namespace

KeyDecoder::Step KeyDecoder::NeedMore() {
  Step step;
  step.parse = Parse::NeedMore;
  return step;
}

KeyDecoder::Step KeyDecoder::Skip(size_t length) {
  Step step;
  step.length = length;
  return step;
}

void KeyDecoder::AddSequence(std::string sequence, NamedKey key) {
  if (sequence.size() < 2 || sequence[0] != kEsc) return;  // only escape sequences
  sequences_.push_back({std::move(sequence), key});
}

void KeyDecoder::SetEightBitCharacters(const std::array<char32_t, 128>& characters) {
  eight_bit_ = true;
  eight_bit_characters_ = characters;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (buffer_.empty()) pending_since_ms_ = now_ms;
  last_feed_ms_ = now_ms;
  buffer_.append(bytes);
}

int KeyDecoder::MsUntilTimeout(int64_t now_ms) const {
  if (buffer_.empty()) return -1;
  int64_t left = pending_since_ms_ + escape_wait_ms_ - now_ms;
  return left > 0 ? static_cast<int>(left) : 0;
}

bool KeyDecoder::Next(TermInput& input, int64_t now_ms) {
  if (after_esc_) {
    input = *after_esc_;
    after_esc_.reset();
    return true;
  }
  while (!buffer_.empty()) {
    Step step = ParseAt(0);
    if (step.parse == Parse::NeedMore) {
      if (now_ms - pending_since_ms_ < escape_wait_ms_) return false;
      // Nothing completed it in time: an Esc was typed (or a broken
      // character arrived, which is dropped); the rest is read afresh.
      bool escape = buffer_[0] == kEsc;
      buffer_.erase(0, 1);
      pending_since_ms_ = now_ms;
      if (escape) {
        input = Key(PcKey::Esc);
        return true;
      }
      continue;
    }
    buffer_.erase(0, step.length);
    pending_since_ms_ = last_feed_ms_;
    if (!step.has_input) continue;
    input = step.input;
    if (step.named && AltMeansEsc(step.key, step.modifiers)) {
      after_esc_ = Key(step.key, static_cast<uint8_t>(step.modifiers & ~kAlt));
      input = Key(PcKey::Esc);
    } else if (step.named) {
      input = Key(step.key, step.modifiers);
    }
    if (input.kind == TermInput::Kind::Mouse) buttons_ = input.buttons;
    return true;
  }
  return false;
}

KeyDecoder::Step KeyDecoder::ParseAt(size_t pos) const {
  auto byte = static_cast<uint8_t>(buffer_[pos]);
  if (byte == 0x1B) return ParseEscape(pos);
  if (byte >= 0x80 && !eight_bit_) return ParseUtf8(pos);
  Step step;
  step.length = 1;
  step.has_input = true;
  if (byte >= 0x80) {
    std::optional<uint8_t> code = CodePageFromUnicode(eight_bit_characters_[byte - 0x80]);
    step.has_input = code && *code != 0;  // a character the code page lacks is dropped
    if (step.has_input) step.input = Key(BiosKey{*code, 0});
    return step;
  }
  switch (byte) {
    case 0x0D:
      step.input = Key(PcKey::Enter);
      break;
    case 0x0A:
      step.input = Key(PcKey::Enter, kCtrl);
      break;
    case 0x09:
      step.input = Key(PcKey::Tab);
      break;
    case 0x7F:
    case 0x08:
      step.input = Key(PcKey::Backspace);
      break;
    case 0x00:
      step.has_input = false;
      break;  // Ctrl-Space: no BIOS character
    default:
      step.input = IsCtrlLetter(static_cast<char>(byte))
                       ? CtrlLetterKey(static_cast<char>(byte), kCtrl)
                       : Key(TypedKey(byte));
      break;
  }
  return step;
}

KeyDecoder::Step KeyDecoder::ParseTable(size_t pos, bool& prefix) const {
  std::string_view rest = std::string_view(buffer_).substr(pos);
  Step best;
  best.parse = Parse::NeedMore;
  prefix = false;
  for (const Sequence& sequence : sequences_) {
    if (rest.starts_with(sequence.bytes)) {
      if (sequence.bytes.size() > best.length) {
        best.parse = Parse::Done;
        best.length = sequence.bytes.size();
        best.has_input = true;
        best.named = true;
        best.key = sequence.key;
      }
    } else if (std::string_view(sequence.bytes).starts_with(rest)) {
      prefix = true;
    }
  }
  return best;
}

KeyDecoder::Step KeyDecoder::ParseEscape(size_t pos) const {
  bool prefix = false;
  Step table = ParseTable(pos, prefix);
  if (table.parse == Parse::Done) return table;
  if (pos + 1 >= buffer_.size()) return NeedMore();
  char next = buffer_[pos + 1];
  Step step;
  if (next == '[') {
    step = ParseCsi(pos);
  } else if (next == 'O') {
    step = ParseSs3(pos);
  } else if (next == kEsc) {
    // Esc before a key sequence: Alt with a function key (typing Esc and
    // then F3 where the desktop keeps Alt-F3), else Esc and then the key.
    Step inner = ParseEscape(pos + 1);
    if (inner.parse == Parse::NeedMore) return inner;
    if (inner.named && EscBeforeKey(inner.key) == EscBefore::AltKey) {
      inner.modifiers |= kAlt;
      inner.length += 1;
      return inner;
    }
    step.length = 1;
    step.has_input = true;
    step.input = Key(PcKey::Esc);
  } else if (IsCtrlLetter(next) && next != 0x09 && next != 0x0D && next != 0x08 && next != 0x0A) {
    // Esc before a control code: Ctrl and Alt with the letter, which the
    // BIOS takes as Alt with it.
    step.length = 2;
    step.has_input = true;
    step.input = CtrlLetterKey(next, kCtrl | kAlt);
  } else {
    // Esc and then something that is no sequence (a letter, a digit, Enter):
    // two keys, also where Alt sends Esc, as the reader has no Alt letters.
    step.length = 1;
    step.has_input = true;
    step.input = Key(PcKey::Esc);
  }
  // A terminfo sequence may still be arriving.
  if (prefix && step.parse == Parse::Done && !step.named) return NeedMore();
  return step;
}

KeyDecoder::Step KeyDecoder::ParseCsi(size_t pos) const {
  size_t size = buffer_.size();
  size_t i = pos + 2;
  Step step;
  if (i < size && buffer_[i] == '[') {  // Linux console: ESC [ [ A..E = F1..F5
    if (i + 1 >= size) return NeedMore();
    char letter = buffer_[i + 1];
    step.length = 4;
    if (letter >= 'A' && letter <= 'E') {
      step.has_input = step.named = true;
      step.key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (letter - 'A'));
    }
    return step;
  }
  if (i < size && buffer_[i] == 'M') {  // old mouse report: three bytes, each + 32
    if (i + 3 >= size) return NeedMore();
    int code = static_cast<uint8_t>(buffer_[i + 1]) - 32;
    int column = static_cast<uint8_t>(buffer_[i + 2]) - 32;
    int row = static_cast<uint8_t>(buffer_[i + 3]) - 32;
    Step mouse = MouseReport(code, column, row, (code & 3) == 3 && !(code & 32));
    mouse.length = 6;
    return mouse;
  }
  size_t params_begin = i;
  while (i < size && buffer_[i] >= 0x30 && buffer_[i] <= 0x3F) ++i;
  size_t params_end = i;
  while (i < size && buffer_[i] >= 0x20 && buffer_[i] <= 0x2F) ++i;
  if (i >= size) {
    if (i - pos > kLongestSequence) return Skip(i - pos);
    return NeedMore();
  }
  auto final = static_cast<uint8_t>(buffer_[i]);
  if (final < 0x40 || final > 0x7E) return Skip(i - pos);  // broken: dropped
  step.length = i + 1 - pos;
  std::string_view params(buffer_.data() + params_begin, params_end - params_begin);
  if (params.starts_with('<')) {
    if (final != 'M' && final != 'm') return step;
    std::vector<int> n = CsiNumbers(params.substr(1));
    if (n.size() < 3) return step;
    Step mouse = MouseReport(n[0], n[1], n[2], final == 'm');
    mouse.length = step.length;
    return mouse;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return step;  // private: ignored
  std::vector<int> n = CsiNumbers(params);
  std::optional<NamedKey> key;
  uint8_t modifiers = Modifiers(n.size() > 1 ? n[1] : 0);
  switch (final) {
    case '~':
      key = TildeKey(n[0]);
      if (!key && (key = ShiftedTildeKey(n[0]))) modifiers |= kShift;
      break;
    case '^':
      key = TildeKey(n[0]);
      modifiers |= kCtrl;
      break;  // rxvt
    case '$':
      key = TildeKey(n[0]);
      modifiers |= kShift;
      break;  // rxvt
    case '@':
      key = TildeKey(n[0]);
      modifiers |= kCtrl | kShift;
      break;
    case 'Z':  // Shift-Tab
      step.has_input = true;
      step.input = Key(PcKey::Tab, kShift);
      return step;
    default:
      key = LetterKey(static_cast<char>(final));
      // Old xterms send ESC [ 5 R for Ctrl-F3: a single number is the modifier.
      if (n.size() == 1 && n[0] > 1) modifiers = Modifiers(n[0]);
      break;
  }
  if (key) {
    step.has_input = step.named = true;
    step.key = *key;
    step.modifiers = modifiers;
  }
  return step;
}

KeyDecoder::Step KeyDecoder::ParseSs3(size_t pos) const {
  size_t size = buffer_.size();
  size_t i = pos + 2;
  while (i < size && buffer_[i] >= '0' && buffer_[i] <= '9') ++i;
  if (i >= size) return NeedMore();
  Step step;
  step.length = i + 1 - pos;
  char final = buffer_[i];
  int modifier = 0;
  // As in a CSI: digits past any real modifier are dropped, not overflowed.
  for (size_t d = pos + 2; d < i && modifier < 100000; ++d) {
    modifier = modifier * 10 + (buffer_[d] - '0');
  }
  if (std::optional<NamedKey> key = LetterKey(final)) {
    step.has_input = step.named = true;
    step.key = *key;
    step.modifiers = Modifiers(modifier);
  } else if (final == 'M') {  // keypad Enter in application mode
    step.has_input = true;
    step.input = Key(PcKey::Enter);
  } else if (final >= 'j' && final <= 'y') {  // keypad characters in application mode
    step.has_input = true;
    step.input = Key(BiosKey{static_cast<uint8_t>("*+,-./0123456789"[final - 'j']), 0});
  }
  return step;
}

KeyDecoder::Step KeyDecoder::ParseUtf8(size_t pos) const {
  auto lead = static_cast<uint8_t>(buffer_[pos]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return Skip(1);  // not a lead byte: dropped
  for (size_t k = 1; k < length; ++k) {
    if (pos + k >= buffer_.size()) return NeedMore();
    if ((static_cast<uint8_t>(buffer_[pos + k]) & 0xC0) != 0x80) return Skip(k);
  }
  size_t at = pos;
  char32_t ch = NextUtf8(buffer_, at);
  Step step;
  step.length = length;
  if (std::optional<uint8_t> code = CodePageFromUnicode(ch); code && *code != 0) {
    step.has_input = true;
    step.input = Key(TypedKey(*code));
  }
  return step;  // a character the code page lacks is dropped
}

KeyDecoder::Step KeyDecoder::MouseReport(int code, int column, int row, bool release) const {
  Step step;
  if (code & 64) return step;  // wheel: a DOS mouse has none
  int button = code & 3;
  uint8_t bit = button == 0 ? 1 : button == 2 ? 2 : 0;
  uint8_t buttons = buttons_;
  if (release) {
    buttons = button == 3 ? 0 : static_cast<uint8_t>(buttons & ~bit);
  } else if (button == 3) {
    buttons = 0;  // motion with no button held
  } else {
    buttons |= bit;
  }
  step.has_input = true;
  step.input.kind = TermInput::Kind::Mouse;
  step.input.column = column;
  step.input.row = row;
  step.input.buttons = buttons;
  return step;
}

}  // namespace platform::terminal
