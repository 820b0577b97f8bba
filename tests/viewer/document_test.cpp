// The open article as the machine's document: what a frontend that sets
// text itself is shown, beside the screen, while the viewer runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake_frontend.h"
#include "support/harness.h"
#include "viewer/article.h"
#include "viewer/scramble.h"
#include "viewer/viewer.h"

namespace {

constexpr uint8_t kScanPgDn = 81, kScanEnd = 79;

std::string StoredFile(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& shown : lines) {
    for (size_t i = shown.size(); i-- > 0;) {
      file.push_back(char(*ScrambleCode(uint8_t(shown[i]))));
    }
    file += "\r\n";
  }
  return file;
}

struct Seen {
  uint32_t serial = 0;
  std::string title;
  std::vector<std::string> lines;
  int32_t top_line = 0;
};

Seen SeenIn(const platform::ShownDocument& document) {
  Seen seen;
  seen.serial = document.serial;
  if (document.serial == 0) return seen;
  seen.title.assign(reinterpret_cast<const char*>(document.title), document.title_size);
  uint32_t begin = 0;
  for (int32_t i = 0; i < document.lines; ++i) {
    uint32_t end = document.line_ends[i];
    seen.lines.emplace_back(reinterpret_cast<const char*>(document.text) + begin, end - begin);
    begin = end;
  }
  seen.top_line = document.top_line;
  return seen;
}

TEST(ViewerDocument, TheArticleFollowsTheTopLineAndGoesWithTheViewer) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
  lines[4] = "";                       // an empty line is a line too
  lines[9] = "\x01\x0A\xB3 \x8D\x93";  // glyphs, a line feed's among them
  test::ScratchDir issue;
  issue.Write("DAT/A.DAT", StoredFile(lines));
  platform::MachineOptions options;
  options.issue_dir = issue.path();
  test::FakeMachine machine(
      options, {test::KeyEvent(0, kScanPgDn), test::KeyEvent(0, kScanEnd), test::KeyEvent(27)});
  std::vector<Seen> presented;
  machine.frontend->settings().on_present = [&](const platform::DisplayState& display) {
    presented.push_back(SeenIn(display.document));
  };
  FillScrambleTable();
  if (BlankLine == nullptr) AllocateBlankLine();
  CountedString<255> path;
  path.Assign("DAT\\A.DAT");
  OpenArticle(path, 3, 1, 7);  // entry 3 of an empty catalogue: no title
  platform::PresentIfChanged();

  ASSERT_GE(presented.size(), 4u);
  const Seen opened = presented[presented.size() - 4];  // a copy: more are presented
  EXPECT_NE(opened.serial, 0u);
  EXPECT_EQ(opened.lines, lines);
  EXPECT_EQ(opened.top_line, 7);  // the start line, as the screen shows it
  EXPECT_EQ(presented[presented.size() - 3].top_line, 27);
  EXPECT_EQ(presented[presented.size() - 2].top_line, 38);  // the viewer's last page
  EXPECT_EQ(presented[presented.size() - 2].serial, opened.serial);
  EXPECT_EQ(presented.back().serial, 0u);  // closed with the viewer

  // The next article is another document.
  machine.frontend->events.push_back(test::KeyEvent(27));
  OpenArticle(path, 3, 1, 1);
  platform::PresentIfChanged();
  EXPECT_NE(presented[presented.size() - 2].serial, 0u);
  EXPECT_NE(presented[presented.size() - 2].serial, opened.serial);
}

}  // namespace
