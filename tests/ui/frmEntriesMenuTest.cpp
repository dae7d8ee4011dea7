/*
 * Checks the main window's menus, design size, caption and help entries. describe walks the menu
 * bar recursively and turns each action into one line of text, so a single vector comparison
 * covers captions, shortcuts, enabled and checked states, and nesting. The first test feeds
 * handicap settings to the session and expects UpdateMenus to write them into the Options
 * captions. Other tests cover the refusal of a non-numeric weight through the port's input queue,
 * fitting a small screen, and the topic each help entry opens, including the note that only About
 * shows.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>

#include "HelpViewerProbe.h"
#include "MainWindowTest.h"
#include "core/handicap/HandicapOptions.h"
#include "support/Controls.h"

namespace korvane::testing {
namespace {

// One line per entry: indent by depth, caption, shortcut in brackets, and the states that
// differ from an enabled plain entry; "----" for a separator.
void describe(const QList<QAction*>& actions, int depth, std::vector<std::string>& lines) {
  // Separators get only their indent, because they have no caption or state to report.
  for (const QAction* action : actions) {
    // Each level adds two spaces: menus sit at 0, their entries at 2, submenu entries at 4.
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    if (action->isSeparator()) {
      lines.push_back(line + "----");
      continue;
    }
    line += action->text().toStdString();
    // PortableText gives the same text on every platform, for example Ctrl+E, rather than the
    // native form.
    if (!action->shortcut().isEmpty())
      line += " [" + action->shortcut().toString(QKeySequence::PortableText).toStdString() + "]";
    if (!action->isEnabled()) line += " (disabled)";
    // Only checkable entries get a check-state suffix, so plain entries stay bare.
    if (action->isCheckable()) line += action->isChecked() ? " (checked)" : " (unchecked)";
    lines.push_back(line);
    // Each submenu's lines follow directly after its own entry, which gives a depth-first order.
    if (action->menu()) describe(action->menu()->actions(), depth + 1, lines);
  }
}

using MenuTest = MainWindowTest;

// The values show how numbers print: 12.25 and 2.5 keep their fractions, 10 and 100 print without
// one, and 0 and -1 stay as they are.
TEST_F(MenuTest, MenuBarHoldsEveryEntryInOrder) {
  HandicapSettings settings;
  settings.NumberOfRaces = 12;
  settings.UseTroubleRaces = true;
  settings.UseSchoolingRaces = false;
  settings.UseSpeedAdjustPP = true;
  settings.SpeedWeight5 = 10;
  settings.BreakWeight5 = 2.5;
  settings.CloseWeight5 = 0;
  settings.ClassWeight5 = 7;
  settings.TroubleWeight5 = 3;
  settings.SpeedWeight6 = 12.25;
  settings.BreakWeight6 = 4;
  settings.CloseWeight6 = 6;
  settings.ClassWeight6 = -1;
  settings.TroubleWeight6 = 100;
  session.settings = settings;
  // UpdateMenus copies the session's settings into the Options captions and check marks. Without
  // this call the menus would keep their earlier state.
  session.UpdateMenus();

  std::vector<std::string> lines;
  describe(window->menuBar()->actions(), 0, lines);

  // In this state the Print menu, Add Bet to DB and Tote Board are expected to be disabled.
  const std::vector<std::string> expected = {
      "&File",
      "  Download Entries [Ctrl+E]",
      "  Download Results [Ctrl+R]",
      "  ----",
      "  E&xit",
      "Print (disabled)",
      "  Print to Printer [Ctrl+P] (disabled)",
      "  Print to File [Ctrl+F] (disabled)",
      "&Options",
      "  Handicapping",
      "    Number of Races to use = 12",
      "    Use Trouble Races (checked)",
      "    Use Schooling Races (unchecked)",
      "    Use Speed Adjust for PP (checked)",
      "    Weights",
      "      545/550 yard races",
      "        Speed = 10",
      "        Break = 2.5",
      "        Close = 0",
      "        Class = 7",
      "        Trouble = 3",
      "      660/685 yard races",
      "        Speed = 12.25",
      "        Break = 4",
      "        Close = 6",
      "        Class = -1",
      "        Trouble = 100",
      "&Tools",
      "  Betting",
      "    Add Bet to DB [Ctrl+B] (disabled)",
      "    Analyze Bets",
      "    Clear Bet Database",
      "  ----",
      "  Compute Track Statistics",
      "  Compute Post Bias",
      "  ----",
      "  Kennel Analysis",
      "  ----",
      "  Optimization [Ctrl+O]",
      "  Win Chances",
      "  ----",
      "  Tote Board [Ctrl+T] (disabled)",
      "&Help",
      "  Help [F1]",
      "  ----",
      "  &About Korvane [Ctrl+A]",
  };
  EXPECT_EQ(lines, expected);
}

// No start-up has run, so this checks the window as it was built: 983 by 514, a maximise button,
// no size limit, and the progress bar hidden.
TEST_F(MenuTest, MainWindowHasItsDesignSizeAndCaptionAndMayGrow) {
  EXPECT_EQ(window->windowTitle().toStdString(), "Main Form");
  EXPECT_EQ(window->size(), QSize(983, 514));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_TRUE(control<QProgressBar>(*window, "ProgressBar1")->isHidden());
}

// port.inputs supplies the text the input prompt returns. A non-number must raise one box with
// kWeightRefused and leave the caption unchanged.
TEST_F(MenuTest, AWeightThatIsNoNumberIsRefusedWithAMessage) {
  ASSERT_TRUE(startUpWith(0));
  QAction* speed = window->mnuWeight5[0];
  const QString before = speed->text();
  // Clearing the boxes from start-up means the counts below cover the weight entry alone.
  port.boxes.clear();
  port.inputs = {std::string("abc")};
  speed->trigger();
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, kWeightRefused);
  EXPECT_EQ(speed->text(), before);

  // A valid number is taken without any box, so the count stays at the one refusal.
  port.inputs = {std::string("20")};
  speed->trigger();
  EXPECT_EQ(speed->text().toStdString(), "Speed = 20");
  EXPECT_EQ(port.boxes.size(), 1u);
}

// A screen smaller than the layout (a laptop at a large scale factor): the window opens within
// its free area, title bar and menus in reach, and the card area scrolls.
TEST_F(MenuTest, FirstSizeFitsAScreenSmallerThanTheLayout) {
  // availableGeometry leaves out task bars and docks, so the window must fit in the space a person
  // can actually use.
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  // The checks only mean something on a screen narrower than the 983-pixel layout; on a wider
  // screen this stops the test with its message.
  ASSERT_LT(free.width(), 983) << "the test screen is large enough for the layout";
  window->showCentred();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_LE(window->width(), free.width());
  EXPECT_LE(window->height(), free.height());
  // frameGeometry includes the title bar, so a top and left inside the free area keep the title
  // bar within reach.
  EXPECT_GE(window->frameGeometry().left(), free.left());
  EXPECT_GE(window->frameGeometry().top(), free.top());
  EXPECT_LE(window->geometry().right(), free.right());
}

// A member pointer lets one parameterised test trigger a different menu action for each case.
struct HelpCase {
  const char* name;
  QAction* frmEntries::*entry;
  const char* topic;
};

class HelpEntryTest : public MainWindowTest, public ::testing::WithParamInterface<HelpCase> {};

// openHelp finds the viewer that the action opened. The viewer must show the named topic, be
// visible, and have no Topic not found text.
TEST_P(HelpEntryTest, OpensItsTopic) {
  (window.get()->*GetParam().entry)->trigger();

  const HelpViewer* viewer = openHelp(window.get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->topic().toStdString(), GetParam().topic);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_FALSE(viewer->browser()->toPlainText().contains(QStringLiteral("Topic not found")));
}

// Each case's name field becomes its test suffix, giving Help and About.
INSTANTIATE_TEST_SUITE_P(Entries, HelpEntryTest,
                         ::testing::Values(HelpCase{"Help", &frmEntries::mnuHelpContents,
                                                    "Main Menu.htm"},
                                           HelpCase{"About", &frmEntries::mnuAbout, "About.htm"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The note under About shows the version text and the session's home path. Triggering Help
// Contents afterwards must hide the note in the same viewer.
TEST_F(MenuTest, AboutShowsTheVersionAndTheHomeUnderItsTopic) {
  window->mnuAbout->trigger();
  const HelpViewer* viewer = openHelp(window.get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->note()->isVisibleTo(viewer));
  EXPECT_EQ(viewer->note()->text(),
            QStringLiteral("Korvane " KORVANE_VERSION_TEXT "    Application home: ") +
                QString::fromStdString(session.paths.home().string()));

  window->mnuHelpContents->trigger();
  EXPECT_FALSE(viewer->note()->isVisibleTo(viewer)) << "the note belongs to the About entry";
}

}  // namespace
}  // namespace korvane::testing
