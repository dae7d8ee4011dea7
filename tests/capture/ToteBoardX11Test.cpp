// End to end on an X11 desktop: the simulated tote viewer runs as its own program, the tote
// board reads it through libxdo and the clipboard, and the main window follows its race.
#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>

#include "ExpectedTote.h"
#include "MainWindowTest.h"
#include "TodaysCard.h"
#include "ViewerProcess.h"
#include "capture/X11ToteViewer.h"
#include "core/handicap/RaceProgram.h"
#include "ui/PanelStatusBar.h"
#include "ui/RaceCardView.h"
#include "ui/frmToteBoard.h"

namespace korvane::testing {
namespace {

using toteview::ScreenOptions;
using toteview::ToteScreen;
using toteview::ViewerKind;

ToteGrid shown(const QTableWidget* table) {
  ToteGrid grid(table->rowCount(), table->columnCount());
  for (int r = 0; r < table->rowCount(); ++r)
    for (int c = 0; c < table->columnCount(); ++c)
      grid.at(r, c) = table->item(r, c)->text().toStdString();
  return grid;
}

struct Case {
  std::string name;
  ViewerKind kind;
  std::vector<std::string> bets;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class X11BoardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The capture's pauses give the viewer its time to redraw: they must pass for real here.
    port.realWaits = true;
    ASSERT_TRUE(startUpWith(0));
    window->makeToteViewer = [] { return std::make_unique<X11ToteViewer>(); };
    showTodaysCard(session, *window);
    ASSERT_TRUE(window->raceCard->isCardShown());
    ASSERT_GE(window->program().raceCount(), 4);
    port.boxes.clear();
  }

  std::string status(const frmToteBoard& board) {
    return board.sbStatus->panel(1)->text().toStdString();
  }
};

class ToteBoardX11Test : public X11BoardTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ToteBoardX11Test, ReadsTheViewerAndTheMainWindowFollowsItsRace) {
  ScreenOptions o;
  o.kind = GetParam().kind;
  o.race = 3;
  o.minutesToPost = 6;
  o.scratched = {5};
  o.bets = GetParam().bets;
  const ToteScreen expectedScreen(o);
  ViewerProcess viewer(o);
  const bool link2Tote = o.kind == ViewerKind::Link2Tote;
  ASSERT_TRUE(viewer.waitForWindow(link2Tote ? "Paydog Link2Tote" : "Web Bet"));

  frmToteBoard* board = window->mnuToteBoard_Click();
  ASSERT_TRUE(board);
  if (link2Tote) board->mnuBoard[0]->trigger();
  board->Form_Load();

  EXPECT_EQ(status(*board), "Ready...");
  EXPECT_EQ(port.boxTexts(), std::vector<std::string>{});
  EXPECT_EQ(window->raceCard->lblRace->text().toStdString(), "Race # 3");
  EXPECT_EQ(board->lblRaceNumber->text().toStdString(), "Race 3");
  EXPECT_EQ(board->lblMTP->text().toStdString(), "MTP: 6");

  const ExpectedTote expected(expectedScreen);
  EXPECT_EQ(differences(shown(board->GridWPS), expected.wps(), 1, 9, 0, 4), "");
  EXPECT_EQ(differences(shown(board->GridPerfecta), expected.perfecta(), 1, 8, 0, 8), "");
  if (expected.offersQuinela())
    EXPECT_EQ(differences(shown(board->GridQuinela), expected.quinela(), 1, 8, 1, 8), "");
  else
    EXPECT_EQ(shown(board->GridQuinela), ToteGrid(9, 9));
  // The top pick of the card now on screen, race 3, has the yellow row.
  const int top = std::stoi(window->raceCard->card().cell(1, RaceCard::Post));
  EXPECT_EQ(board->GridWPS->item(top, 1)->background().color(), QColor(255, 255, 0));
  board->close();
}

TEST_F(X11BoardTest, AViewerClosedDuringAnUpdateLeavesTheProgramRunning) {
  ScreenOptions o;
  o.kind = ViewerKind::Link2Tote;
  o.race = 3;
  o.minutesToPost = 6;
  ViewerProcess viewer(o);
  ASSERT_TRUE(viewer.waitForWindow("Paydog Link2Tote"));
  frmToteBoard* board = window->mnuToteBoard_Click();
  ASSERT_TRUE(board);
  board->mnuBoard[0]->trigger();

  // The viewer goes once the win/place/show view has been read, in the pause after the click on
  // its perfecta button: the update's next keys and clicks find no window.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (port.waits.size() < 6) return;
    watch.stop();
    viewer.kill();
  });
  watch.start(5);
  board->Form_Load();

  EXPECT_FALSE(session.jobs.busy());
  EXPECT_EQ(board->lblRaceNumber->text().toStdString(), "Race 3");
  EXPECT_EQ(window->raceCard->lblRace->text().toStdString(), "Race # 3");
  EXPECT_NE(status(*board), "Reading the tote...");
  board->mnuRefresh->trigger();
  EXPECT_EQ(status(*board), "No window titled \"Paydog Link2Tote\" is open: nothing was read.");
  board->close();
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, ToteBoardX11Test,
    ::testing::Values(
        Case{"Link2Tote", ViewerKind::Link2Tote, {"WPS", "EXA", "QIN"}},
        Case{"WebBet", ViewerKind::WebBet, {"WPS", "EXA", "QIN", "TRI", "SPR"}},
        Case{"WebBetWithoutQuinela", ViewerKind::WebBet, {"WPS", "EXA", "TRI", "DDB", "PK4"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvane::testing
