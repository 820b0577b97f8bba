#include "pixel_query.h"

#include <algorithm>

#include "csi_numbers.h"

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
