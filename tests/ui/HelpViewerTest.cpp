/*
 * Opens help topics through HelpViewer::showTopic in a fresh TestHome and checks what the viewer
 * shows. A parameterised test runs each listed shipped topic and expects a document title, a
 * "Korvane Help - " window title and no not-found notice. The other two tests cover a deleted
 * topic file, which still gives a visible viewer naming the file, and two requests for one owner,
 * which reuse a single viewer that follows the later topic.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "HelpViewerProbe.h"
#include "support/TestHome.h"

namespace korvane::testing {
namespace {

// gtest builds a new fixture for each parameter, so every topic gets its own home and its own
// owner widget for the viewer.
class HelpViewerTest : public ::testing::TestWithParam<const char*> {
 protected:
  TestHome home;
  QWidget owner;
};

TEST_P(HelpViewerTest, ShippedTopicShowsWithItsTitle) {
  const QString topic = QString::fromUtf8(GetParam());
  ASSERT_TRUE(std::filesystem::is_regular_file(home.paths().helpTopic(GetParam())));

  const HelpViewer* viewer = HelpViewer::showTopic(&owner, home.paths().helpFolder(), topic);

  EXPECT_EQ(viewer->topic(), topic);
  EXPECT_FALSE(viewer->browser()->documentTitle().isEmpty());
  EXPECT_TRUE(viewer->windowTitle().startsWith(QStringLiteral("Korvane Help - ")));
  EXPECT_FALSE(viewer->browser()->toPlainText().contains(QStringLiteral("Topic not found")));
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpViewerTest,
                         ::testing::Values("Starting Up.htm", "Main Menu.htm", "About.htm",
                                           "Compute Track Statistics.htm", "Betting.htm",
                                           "Optimization.htm", "Tote Board.htm", "Win Chances.htm"),
                         [](const auto& info) {
                           // Test names keep only the letters and digits before the first dot, so
                           // "Starting Up.htm" becomes StartingUp.
                           std::string name;
                           for (const char* c = info.param; *c && *c != '.'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST(HelpViewer, MissingTopicShowsTheViewersOwnNotice) {
  TestHome home;
  QWidget owner;
  // The topic file is deleted before the viewer opens, so the "Topic not found" text can only come
  // from the viewer itself.
  std::filesystem::remove(home.paths().helpTopic("About.htm"));

  const HelpViewer* viewer =
      HelpViewer::showTopic(&owner, home.paths().helpFolder(), QStringLiteral("About.htm"));

  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->browser()->toPlainText().contains(QStringLiteral("Topic not found")));
  EXPECT_TRUE(viewer->browser()->toPlainText().contains(QStringLiteral("About.htm")));
}

TEST(HelpViewer, OneViewerPerOwnerFollowsTheLatestRequest) {
  TestHome home;
  QWidget owner;
  HelpViewer* first =
      HelpViewer::showTopic(&owner, home.paths().helpFolder(), QStringLiteral("Main Menu.htm"));
  HelpViewer* second =
      HelpViewer::showTopic(&owner, home.paths().helpFolder(), QStringLiteral("About.htm"));

  EXPECT_EQ(first, second);
  EXPECT_EQ(second->topic().toStdString(), "About.htm");
  EXPECT_TRUE(second->browser()->documentTitle().contains(QStringLiteral("About")));
}

}  // namespace
}  // namespace korvane::testing
