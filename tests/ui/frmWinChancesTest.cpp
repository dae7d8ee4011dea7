// The win chances window on a track database filled from the simulated site: what it offers
// when it opens, a fit run from it with its tables and calibration plot, and a refused range.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>

#include "MainWindowTest.h"
#include "SimulatedSite.h"
#include "core/chances/ChanceStore.h"
#include "ui/HelpViewerProbe.h"
#include "ui/StatsGrid.h"
#include "ui/frmWinChances.h"

namespace korvane::testing {
namespace {

// The days of simulated history loaded before each test; the first test's fit over the full
// default range succeeds on this much history.
constexpr int kHistoryDays = 40;

class WinChancesWindowTest : public MainWindowTest {
 protected:
  // The window is opened through its menu action, as a person would open it, and then found among
  // the main window's children by object name.
  void SetUp() override {
    ASSERT_TRUE(startOnSimulatedHistory(kHistoryDays));
    control<QAction>(*window, "mnuWinChances")->trigger();
    form = window->findChild<frmWinChances*>("frmWinChances");
    ASSERT_NE(form, nullptr);
  }

  // Reads the text of a label on the form, found by object name.
  std::string text(const char* name) { return control<QLabel>(*form, name)->text().toStdString(); }

  frmWinChances* form = nullptr;
};

TEST_F(WinChancesWindowTest, FitsTheRangeAndShowsTheScoresAndTheCalibration) {
  Database& sql = *session.db->dbTrack;
  EXPECT_EQ(text("lblSummary"), "No win chances are fitted for this track yet.");
  // By default the range covers every race in the track database: From shows the least RaceID and
  // To the greatest, compared as text with the query's scalar.
  EXPECT_EQ(control<QLineEdit>(*form, "txtFromRaceID")->text().toStdString(),
            sql.query("SELECT Min(RaceID) FROM Races").scalar());
  EXPECT_EQ(control<QLineEdit>(*form, "txtToRaceID")->text().toStdString(),
            sql.query("SELECT Max(RaceID) FROM Races").scalar());
  EXPECT_TRUE(control<QCheckBox>(*form, "chkWithOdds")->isChecked());
  control<QPushButton>(*form, "cmdHelp")->click();
  ASSERT_NE(openHelp(form), nullptr);
  EXPECT_EQ(openHelp(form)->topic().toStdString(), "Win Chances.htm");

  // The fit runs on the default range, with odds included.
  control<QPushButton>(*form, "cmdFit")->click();
  // The streamed text is built only when the check fails, that is when a box was shown, so front()
  // is never read on an empty list.
  EXPECT_TRUE(port.boxes.empty()) << port.boxes.front().text;
  const auto stored = loadChanceReport(sql);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(text("lblSummary").starts_with("Fitted on 3/5/2008 on races ")) << text("lblSummary");

  auto* scores = control<StatsGrid>(*form, "GridEvaluation");
  // Six rows: a header row plus the five models, so row r holds models[r - 1].
  ASSERT_EQ(scores->Rows(), 6);
  const char* models[] = {"Factors", "Crowd", "Combined", "Power rating", "Uniform"};
  for (int r = 1; r < scores->Rows(); ++r)
    EXPECT_EQ(scores->TextMatrix(r, 0).toStdString(), models[r - 1]);
  EXPECT_GT(control<StatsGrid>(*form, "GridCalibration")->Rows(), 10);

  // The diagonal, then the bands of each model that gives chances.
  const QList<QAbstractSeries*> series =
      control<QChartView>(*form, "chartCalibration")->chart()->series();
  // Three bands follow the diagonal, named after the first three entries of models; Power rating
  // and Uniform get no band.
  ASSERT_EQ(series.size(), 4);
  auto* diagonal = qobject_cast<QLineSeries*>(series[0]);
  ASSERT_NE(diagonal, nullptr);
  ASSERT_EQ(diagonal->count(), 2);
  EXPECT_EQ(diagonal->at(0), QPointF(0, 0));
  // The far end has x equal to y, so the line runs along y = x from the origin.
  EXPECT_EQ(diagonal->at(1).x(), diagonal->at(1).y());
  for (int s = 1; s < 4; ++s) {
    auto* points = qobject_cast<QScatterSeries*>(series[s]);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->name().toStdString(), models[s - 1]);
    EXPECT_GT(points->count(), 2);
  }
}

// A range too small to fit is refused with a message, and the window stays as it was before.
TEST_F(WinChancesWindowTest, ATinyRangeIsRefusedWithItsReason) {
  // To becomes From + 9, a range of ten RaceIDs, which is below the 50 the refusal names.
  control<QLineEdit>(*form, "txtToRaceID")
      ->setText(
          QString::number(control<QLineEdit>(*form, "txtFromRaceID")->text().toLongLong() + 9));
  control<QPushButton>(*form, "cmdFit")->click();
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_TRUE(port.boxes[0].text.find("a fit needs at least 50") != std::string::npos)
      << port.boxes[0].text;
  // A refused fit stores no report, leaves the summary unchanged and keeps the Fit button enabled
  // for another try.
  EXPECT_FALSE(loadChanceReport(*session.db->dbTrack));
  EXPECT_EQ(text("lblSummary"), "No win chances are fitted for this track yet.");
  EXPECT_TRUE(control<QPushButton>(*form, "cmdFit")->isEnabled());
}

}  // namespace
}  // namespace korvane::testing
