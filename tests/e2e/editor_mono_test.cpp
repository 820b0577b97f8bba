// The editor on a monochrome adapter (keyboard only), and the monochrome
// scheme, in which the editor does not run.
#include <gtest/gtest.h>

#include "e2e/editor_fixture.h"

namespace {

using editor_test::EditorIssue;
using editor_test::OpenEditor;
using editor_test::SaveFromMenu;
using editor_test::Settings;
using editor_test::ShowsText;
using test::AttrAt;

TEST(EditorMono, WorksFromTheKeyboardAloneOnAMonoAdapter) {
  EditorIssue issue;
  // The click on "Számok" is not taken: Enter then chooses "Egy karakter".
  issue.Run(std::string(OpenEditor) + "attrs " + issue.Path("open") + " screen " + issue.Path("s") +
                " click 60 14 rclick 60 14\n" +
                "Enter Down Down Right Enter Down Enter\n"
                "Right Down Down Down Down Down Down Enter\nEsc " +
                SaveFromMenu,
            {"--adapter=mono"});
  EXPECT_TRUE(ShowsText(issue.Read("s"), "Egy karakter"));
  EXPECT_EQ(AttrAt(issue.Read("open"), 10, 49), 0x50);
  EXPECT_EQ(issue.ChangedOffsets(), std::vector<int>{65});
  EXPECT_EQ(uint8_t(issue.Saved()[65]), 0x0E);
}

TEST(EditorMono, MonochromeSchemeOnlyRedraws) {
  EditorIssue issue(Settings(1, 1));
  issue.Run(std::string(OpenEditor) + "screen " + issue.Path("s") + " " + SaveFromMenu);
  EXPECT_FALSE(ShowsText(issue.Read("s"), "Egy karakter"));
  EXPECT_TRUE(ShowsText(issue.Read("s"), "Sz\xa1nbe\xa0ll\xa1t\xa0s"));
  EXPECT_TRUE(issue.ChangedOffsets().empty());
}

}  // namespace
