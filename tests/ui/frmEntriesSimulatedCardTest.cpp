// The race card of the main window on a program of the simulated track site, with three weeks
// of its results in the database: every race walked with the buttons, the dogs' histories and
// their red rows checked against the database, and the tip sheet against the core's layout.
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>
#include <iterator>
#include <regex>

#include "MainWindowTest.h"
#include "SimulatedSite.h"
#include "TrackSim.h"
#include "core/handicap/DogHistoryTable.h"
#include "core/handicap/EntriesUrl.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/RaceProgram.h"
#include "core/handicap/TipSheet.h"
#include "core/results/ResultsDownloader.h"
#include "support/Controls.h"
#include "ui/DownloadFrame.h"
#include "ui/RaceCardView.h"

namespace korvane::testing {
namespace {

// This is the number of days of site results loaded into the database before each test, which
// gives the dogs their histories.
constexpr int kHistoryDays = 21;

// A cell without an item gives an empty string instead of dereferencing null.
std::string cellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text().toStdString() : std::string();
}

class SimulatedCardTest : public MainWindowTest {
 protected:
  // One site, built for the session's today, both fills the database and serves the window's
  // downloads, so the card and the histories agree. Boxes raised during the fill are then cleared.
  void SetUp() override {
    ASSERT_TRUE(startUpWith(0));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const PageFetcher site = simulatedSite(0, session.today());
    fillFromSite(session, site, kHistoryDays);
    window->fetchPage = site;
    port.boxes.clear();
  }

  RaceCardView& card() { return *control<RaceCardView>(*window, "RaceCardView"); }

  // The card the simulated track publishes today (evening if it races then).
  CardTime todaysCard() {
    // The simulator is asked directly for today's evening entries page. A status of 200 means an
    // evening card exists; anything else falls back to afternoon.
    const auto today =
        tracksim::Date::fromYmd(session.today().year, session.today().month, session.today().day);
    const bool evening =
        tracksim::renderPage(1, 0, EntriesPath(kDerbyLane, session.today(), CardTime::Evening),
                             today)
            .status == 200;
    return evening ? CardTime::Evening : CardTime::Afternoon;
  }

  // Counts the dog's stored runs with a RaceID below the bound, matching the rows Grid2 should
  // list. Both IDs arrive as text and go through stoll, which throws on non-numeric text.
  std::int64_t storedRuns(const std::string& dogID, const std::string& bound) {
    return std::stoll(session.db->dbTrack
                          ->query("SELECT count(*) FROM DogRaceHistory WHERE DogID = ? AND "
                                  "RaceID < ?",
                                  {Value(std::stoll(dogID)), Value(std::stoll(bound))})
                          .scalar());
  }
};

TEST_F(SimulatedCardTest, EveryRaceWalkedShowsTheCoresCardAndTheDogsHistories) {
  const CardTime time = todaysCard();
  control<DownloadFrame>(*window, "fraDownload")->setDate(session.today());
  // optTOD0 selects afternoon and optTOD1 selects evening.
  control<QRadioButton>(
      *window, QStringLiteral("fraDownload/optTOD%1").arg(time == CardTime::Afternoon ? 0 : 1))
      ->click();
  QTest::mouseClick(control<QPushButton>(*window, "fraDownload/cmdDownload"), Qt::LeftButton);
  // A card that is shown with no box raised means the download and parse succeeded.
  ASSERT_TRUE(card().isCardShown());
  EXPECT_TRUE(port.boxes.empty());

  const int races = window->program().raceCount();
  ASSERT_GE(races, 3);
  // The expected cards are built from a copy of the program, independent of the window's own copy.
  RaceProgram copy = window->program();
  int troubleRows = 0;
  for (int race = 1; race <= races; ++race) {
    // Race 1 is shown after the download, and each later race is reached with one Next click, so
    // the loop also tests navigation.
    if (race > 1) QTest::mouseClick(control<QPushButton>(card(), "cmdNext"), Qt::LeftButton);
    SCOPED_TRACE("race " + std::to_string(race));
    EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(),
              "Race # " + std::to_string(race));
    // First and Prev are disabled only on race 1, and Next and Last only on the last race.
    EXPECT_EQ(control<QPushButton>(card(), "cmdFirst")->isEnabled(), race != 1);
    EXPECT_EQ(control<QPushButton>(card(), "cmdPrev")->isEnabled(), race != 1);
    EXPECT_EQ(control<QPushButton>(card(), "cmdNext")->isEnabled(), race != races);
    EXPECT_EQ(control<QPushButton>(card(), "cmdLast")->isEnabled(), race != races);

    const RaceCard expected = *LoadGrid1(session, copy, race);
    EXPECT_EQ(card().card().rows, expected.rows);
    EXPECT_EQ(control<QLabel>(card(), "lblRaceInfo")->text().toStdString(), expected.heading);
    ASSERT_EQ(control<QTableWidget>(card(), "Grid1")->rowCount(), int(expected.dogCount()));
    // expected.rows holds a heading row at index 0, so grid row r matches expected row r + 1.
    for (int r = 0; r < control<QTableWidget>(card(), "Grid1")->rowCount(); ++r)
      EXPECT_EQ(cellText(control<QTableWidget>(card(), "Grid1"), r, RaceCard::PR),
                expected.rows[std::size_t(r) + 1][RaceCard::PR]);

    // Each dog's history: its rows below the race's bound, trouble races in red.
    for (int r = 0; r < control<QTableWidget>(card(), "Grid1")->rowCount(); ++r) {
      // Clicking the centre of a dog's Name cell selects that dog and fills Grid2 with its
      // history.
      const QRect place =
          control<QTableWidget>(card(), "Grid1")
              ->visualItemRect(control<QTableWidget>(card(), "Grid1")->item(r, RaceCard::Name));
      QTest::mouseClick(control<QTableWidget>(card(), "Grid1")->viewport(), Qt::LeftButton, {},
                        place.center());
      const RaceCard::Row& dog = expected.rows[std::size_t(r) + 1];
      // The bound is the race's MaxRaceID, so only runs before this race are counted.
      const auto runs = storedRuns(dog[RaceCard::DogID], expected.MaxRaceID);
      ASSERT_EQ(control<QTableWidget>(card(), "Grid2")->rowCount(), runs);
      EXPECT_EQ(control<QLabel>(card(), "lblDogHistoryCount")->text().toStdString(),
                DogHistoryCountText(dog[RaceCard::Name], std::size_t(runs)));
      for (int h = 0; h < control<QTableWidget>(card(), "Grid2")->rowCount(); ++h) {
        // Column 9 of Grid2 holds the comment that IsTroubleComment judges.
        const bool trouble =
            IsTroubleComment(cellText(control<QTableWidget>(card(), "Grid2"), h, 9));
        troubleRows += trouble;
        // A row counts as red only if its foreground is pure red and its brush actually has a
        // style.
        EXPECT_EQ(control<QTableWidget>(card(), "Grid2")->item(h, 0)->foreground().color() ==
                          QColor(255, 0, 0) &&
                      control<QTableWidget>(card(), "Grid2")->item(h, 0)->foreground().style() !=
                          Qt::NoBrush,
                  trouble);
      }
    }
  }
  // The site's comments hold trouble: the red marking was put to the test.
  EXPECT_GT(troubleRows, 0);

  // The tip sheet, written from the last race, is the core's layout of every card.
  const auto file = window->mnuPrintToFile_Click();
  // If writing the tip sheet yields no file, the test stops here.
  ASSERT_TRUE(file);
  std::ifstream in(*file, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::smatch printedAt;
  // The print time cannot be known in advance, so it is read back from the file; every line ends
  // in CR LF.
  ASSERT_TRUE(std::regex_search(written, printedAt, std::regex("Printed at time ([^\r]*)\r\n")));
  std::vector<RaceCard> cards;
  // Every race's card is rebuilt, and the title takes the last race's raceInfo.
  for (int race = 1; race <= races; ++race) cards.push_back(*LoadGrid1(session, copy, race));
  const std::string title =
      TipSheetTitle("Derby Lane", cards.back().raceInfo, copy.CardDate, copy.CardTimeOfDay);
  EXPECT_EQ(file->filename().string(), title + ".txt");
  std::string expected;
  for (const std::string& line : TipSheetLines(title, printedAt[1], cards))
    expected += line + "\r\n";
  // The file must match, byte for byte, the core's lines joined with CR LF.
  EXPECT_EQ(written, expected);
  // Printing leaves the card showing race 1.
  EXPECT_EQ(control<QLabel>(card(), "lblRace")->text().toStdString(), "Race # 1");
  EXPECT_TRUE(port.boxes.empty());
}

// Every track's card label names the card's date and time of day, whatever its page prints.
class CardHeadingTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};

// Runs for tracks 0 to 3.
TEST_P(CardHeadingTest, TheLabelNamesTheCardsDateAndTimeOfDay) {
  const int track = GetParam();
  ASSERT_TRUE(startUpWith(track));
  window->show();
  // Phoenix prints its newer layout from 3/10/2008 on; the first day after with a card.
  const auto published = [track](const CalendarDate& d, CardTime time) {
    return tracksim::renderPage(1, track, EntriesPath(Track(track), d, time),
                                tracksim::Date::fromYmd(d.year, d.month, d.day))
               .status == 200;
  };
  CalendarDate day{2008, 3, 12};
  // The search steps forward one day at a time until either card is published.
  while (!published(day, CardTime::Evening) && !published(day, CardTime::Afternoon))
    day = day.addDays(1);
  // Building the site for the found day makes the download ask for a card that exists.
  window->fetchPage = simulatedSite(track, day);
  port.boxes.clear();
  const bool evening = published(day, CardTime::Evening);
  window->fraDownload->setDate(day);
  window->fraDownload->optTOD[evening ? 1 : 0]->click();
  QTest::mouseClick(window->fraDownload->cmdDownload, Qt::LeftButton);
  auto& view = *control<RaceCardView>(*window, "RaceCardView");
  // If no card is shown, the first box's text is printed as the reason.
  ASSERT_TRUE(view.isCardShown()) << (port.boxes.empty() ? "" : port.boxes[0].text);
  const std::string label = control<QLabel>(view, "lblRaceInfo")->text().toStdString();
  // The label is searched for the time of day, the year and the day number rather than matched
  // against a fixed format.
  EXPECT_NE(label.find(evening ? "Evening" : "Afternoon"), std::string::npos) << label;
  EXPECT_NE(label.find("2008"), std::string::npos) << label;
  EXPECT_NE(label.find(std::to_string(day.day)), std::string::npos) << label;
}

INSTANTIATE_TEST_SUITE_P(Tracks, CardHeadingTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
}  // namespace korvane::testing
