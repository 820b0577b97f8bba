#include "pixel_query.h"

#include <algorithm>

#include "csi_numbers.h"
#include "platform/codepage.h"

namespace platform::terminal {
namespace {

constexpr char kEsc = 0x1B;
constexpr size_t kLongestReply = 32;  // longer: not a reply

// A complete CSI sequence: a reply is taken, anything else is not ours.
bool TakeReply(std::string_view params, char final, PixelReplies& replies) {
  if (final == 'c' && params.starts_with('?')) {
    replies.done = true;
    return true;
  }
  if (final != 't') return false;
  std::vector<int> n = CsiNumbers(params);
  if (n.size() != 3 || n[1] <= 0 || n[2] <= 0) return false;
  if (n[0] == 6) {
    replies.cell_height = n[1];
    replies.cell_width = n[2];
    return true;
  }
  if (n[0] == 4) {
    replies.area_height = n[1];
    replies.area_width = n[2];
    return true;
  }
  return false;
}

constexpr size_t kLongestStringReply = 1024;  // a title longer than this is not taken
constexpr size_t kLongestTitle = 256;

// The title as reported, in UTF-8 with every control character left out:
// it goes back to the terminal at the end.
std::string CleanTitle(std::string_view text) {
  std::string title;
  size_t at = 0;
  while (at < text.size() && title.size() < kLongestTitle) {
    char32_t ch = NextUtf8(text, at);
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0xFFFD) continue;
    AppendUtf8(title, ch);
  }
  return title;
}

void TakeStringReply(std::string_view body, PixelReplies& replies) {
  if (body.starts_with("4;9;")) {
    replies.bright_colours = true;
  } else if (body.starts_with('l')) {
    replies.title_reported = true;
    replies.title = CleanTitle(body.substr(1));
  }
}

// The end of the string reply (ESC ] ...) that starts at pos: the position
// after its terminator and where its body ends; false when it has not ended
// yet. It ends with BEL, ESC \, an 8-bit ST outside a UTF-8 character, or
// (rxvt-unicode) an ESC alone.
bool StringReplyEnd(std::string_view input, size_t pos, size_t& body_end, size_t& next) {
  int continuation = 0;
  for (size_t i = pos + 2; i < input.size(); ++i) {
    auto byte = static_cast<unsigned char>(input[i]);
    if (byte == 0x07) {
      body_end = i;
      next = i + 1;
      return true;
    }
    if (byte == 0x1B) {
      if (i + 1 >= input.size()) return false;
      body_end = i;
      next = input[i + 1] == '\\' ? i + 2 : i + 1;
      return true;
    }
    if (byte == 0x9C && continuation == 0) {
      body_end = i;
      next = i + 1;
      return true;
    }
    if (continuation > 0 && (byte & 0xC0) == 0x80) {
      --continuation;
    } else {
      continuation = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
  }
  return false;
}

}  // namespace

void TakePixelReplies(std::string_view bytes, std::string& pending, PixelReplies& replies,
                      std::string& other) {
  std::string input = pending + std::string(bytes);
  pending.clear();
  size_t pos = 0;
  while (pos < input.size()) {
    if (input[pos] != kEsc) {
      other += input[pos++];
      continue;
    }
    if (pos + 1 >= input.size()) {
      pending = input.substr(pos);
      return;
    }
    if (input[pos + 1] == ']') {
      size_t body_end = 0, next = 0;
      if (StringReplyEnd(input, pos, body_end, next)) {
        TakeStringReply(std::string_view(input).substr(pos + 2, body_end - pos - 2), replies);
        pos = next;
        continue;
      }
      if (input.size() - pos < kLongestStringReply) {
        pending = input.substr(pos);
        return;
      }
    }
    if (input[pos + 1] != '[') {
      other += input[pos++];
      continue;
    }
    size_t end = pos + 2;
    while (end < input.size() && end - pos < kLongestReply &&
           static_cast<unsigned char>(input[end]) >= 0x20 &&
           static_cast<unsigned char>(input[end]) < 0x40) {
      ++end;
    }
    if (end >= input.size() && end - pos < kLongestReply) {
      pending = input.substr(pos);
      return;
    }
    std::string_view sequence(input.data() + pos, std::min(end + 1, input.size()) - pos);
    std::string_view params(input.data() + pos + 2, end - pos - 2);
    if (end >= input.size() || !TakeReply(params, input[end], replies)) other += sequence;
    pos += sequence.size();
  }
}

bool CellPixelsFromReplies(const PixelReplies& replies, int columns, int rows, int& width,
                           int& height) {
  if (replies.cell_width > 0 && replies.cell_height > 0) {
    width = replies.cell_width;
    height = replies.cell_height;
    return true;
  }
  if (replies.area_width > 0 && replies.area_height > 0 && columns > 0 && rows > 0) {
    width = std::max(1, replies.area_width / columns);
    height = std::max(1, replies.area_height / rows);
    return true;
  }
  return false;
}

}  // namespace platform::terminal
