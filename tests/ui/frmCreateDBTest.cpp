/*
 * Drives the first start of a track that has no files of its own yet. The main window's StartUp
 * shows a notice box, opens the creation dialog and fills the track's database from the simulated
 * site. Page-fetch hooks look at the dialog while the fill runs: they record what it shows at the
 * first page and try to close it at each status. The tests then check the files, settings and
 * database left behind. The failure cases, an error thrown mid-fill and a missing template, are
 * each told in a second box.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "MainWindowTest.h"
#include "SimulatedSite.h"
#include "core/base/IniFile.h"
#include "core/base/NumberedError.h"
#include "core/db/Database.h"
#include "support/Controls.h"
#include "ui/PanelStatusBar.h"
#include "ui/frmAvgTimes.h"
#include "ui/frmCreateDB.h"
#include "ui/frmKennel.h"
#include "ui/frmPostBias.h"
#include "ui/frmSplash.h"

namespace korvane::testing {
namespace {

const char* const kFirstUseMessage =
    "It looks like this is the first time you have loaded this track.  Korvane will now create "
    "the database for this track and download the last six months of race data from this "
    "track.  Please standby...";

// Scans the top-level widgets for the creation dialog and gives null once it has gone, which shows
// that the dialog closed when the creation ended.
frmCreateDB* creationWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* create = qobject_cast<frmCreateDB*>(w)) return create;
  return nullptr;
}

// The main window started on a home where the chosen track has no files of its own yet.
class FirstUseTest : public MainWindowTest {
 protected:
  // Makes the start-up pick the given track, then runs StartUp and returns its result; false means
  // the start-up stopped.
  bool startUpNew(int track) {
    window->showTrackSelection = selectTrack(track, Closing::LoadProgram);
    return window->StartUp();
  }

  // What the creation window showed at the first page the fill asked for.
  struct Seen {
    // Each default is the opposite of what the first test expects, so a value the hook never
    // recorded fails its check, for instance when no creation dialog existed yet.
    bool splashVisible = true;
    std::size_t boxesBefore = 0;
    bool filling = false;
    bool shown = false, onTop = false, minMaxBoxes = true;
    std::string caption, status;
    QSize size;
    QFont font;
    int maximum = 0;
  };

  // Runs once, at the fill's first page.
  std::function<void(const std::string&)> watchFirstFetch(std::optional<Seen>& seen,
                                                          std::function<void()> then = {}) {
    // The optional is captured by reference and must outlive the start-up. Once it holds a value,
    // later pages are ignored, so only the first fetch is recorded. Without a creation dialog, the
    // hook stops after the splash, the box count and the filling flag.
    return [this, &seen, then](const std::string&) {
      if (seen) return;
      seen.emplace();
      seen->splashVisible = window->splash()->isVisible();
      seen->boxesBefore = port.boxes.size();
      seen->filling = session.FillingDatabase;
      frmCreateDB* create = creationWindow();
      if (!create) return;
      seen->shown = create->isVisible();
      seen->onTop = create->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      seen->minMaxBoxes = create->windowFlags().testFlag(Qt::WindowMinimizeButtonHint) ||
                          create->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
      seen->caption = create->windowTitle().toStdString();
      seen->status = control<QLabel>(*create, "lblStatus")->text().toStdString();
      seen->size = create->size();
      seen->font = control<QLabel>(*create, "lblStatus")->font();
      seen->maximum = control<QProgressBar>(*create, "ProgressBar1")->maximum();
      // Following every later progress value lets the bar's last value be read after the dialog is
      // gone: with a maximum of 180, a last value of 180 shows that the bar reached its end.
      QObject::connect(control<QProgressBar>(*create, "ProgressBar1"), &QProgressBar::valueChanged,
                       [this](int value) { lastProgress = value; });
      if (then) then();
    };
  }

  std::string setting(int track, const std::string& key) {
    return ReadIni("HANDICAP", key, home.paths().handicapFile(Track(track)));
  }

  // Stays at -1 if the progress bar was never connected, so a check for 180 then fails.
  int lastProgress = -1;
};

TEST_F(FirstUseTest, NewHomeIsCreatedFromTheSiteRatedAdjustedAndReady) {
  std::optional<Seen> seen;
  // The observing hook goes to the simulated site as its per-page callback, so it runs inside the
  // fill.
  window->fetchPage = simulatedSite(0, session.today(), 1, watchFirstFetch(seen));

  ASSERT_TRUE(startUpNew(0));

  // The person was told first, with the splash gone, and then watched the creation window.
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, kFirstUseMessage);
  EXPECT_EQ(port.boxes[0].icon, Icon::Information);
  EXPECT_EQ(port.boxes[0].title, "Korvane");
  ASSERT_TRUE(seen.has_value());
  EXPECT_FALSE(seen->splashVisible);
  EXPECT_EQ(seen->boxesBefore, 1u);
  EXPECT_TRUE(seen->filling);
  EXPECT_TRUE(seen->shown);
  EXPECT_TRUE(seen->onTop);
  EXPECT_FALSE(seen->minMaxBoxes);
  EXPECT_EQ(seen->caption, "Creating Database - Derby Lane - Korvane 1.1");
  EXPECT_EQ(seen->status, "Filling database with races....please standby.");
  EXPECT_EQ(seen->size, QSize(522, 87));  // 7830 x 1305 twips
  EXPECT_TRUE(seen->font.bold());
  EXPECT_DOUBLE_EQ(seen->font.pointSizeF(), 13.5);
  EXPECT_EQ(seen->maximum, 180);
  EXPECT_EQ(lastProgress, 180);
  // The three pauses were asked of the port (which does not spend them).
  EXPECT_EQ(port.waits, (std::vector<int>{2000, 2000, 2000}));

  // The files of the track.
  EXPECT_TRUE(std::filesystem::exists(home.paths().trackDatabase(Track(0))));
  EXPECT_TRUE(std::filesystem::exists(home.paths().trackBackup(Track(0))));
  EXPECT_TRUE(std::filesystem::exists(home.paths().handicapFile(Track(0))));
  for (const char* length : {"5_", "6_"}) {
    for (int post = 1; post <= 8; ++post) {
      const std::string key = std::string("SPEEDADJUST") + length + std::to_string(post);
      const std::string value = setting(0, key);
      // Three decimals means the text ends three characters after its point: "0.000" has its point
      // at index 1 and a length of 5 = 1 + 4.
      EXPECT_EQ(value.size(), value.find('.') + 4) << key << "=" << value;  // three decimals
    }
  }
  EXPECT_EQ(setting(0, "SPEEDADJUST5_1"), "0.000");
  EXPECT_EQ(setting(0, "SPEEDADJUST6_1"), "0.000");
  EXPECT_NE(setting(0, "SPEEDADJUST5_8"), "0.000");  // the outside post runs further

  // The database holds the six months, and the kennels are rated with the best at 100.
  ASSERT_NE(session.db, nullptr);
  Database& db = *session.db->dbTrack;
  EXPECT_GT(std::stoi(db.query("SELECT Count(*) FROM Races").scalar()), 1000);
  EXPECT_EQ(db.query("SELECT Max(TrackID) FROM Kennels").scalar(), "100");
  EXPECT_GT(std::stoi(db.query("SELECT Count(*) FROM Kennels WHERE TrackID < 100").scalar()), 0);

  // The start-up went on: settings loaded from the new file, the main window ready.
  EXPECT_FALSE(session.FillingDatabase);
  EXPECT_EQ(session.settings.SpeedAdjustTable[8], setting(0, "SPEEDADJUST5_8"));
  EXPECT_EQ(window->windowTitle().toStdString(), "Main Form - Derby Lane - Korvane 1.1");
  EXPECT_EQ(control<PanelStatusBar>(*window, "sbStatus")->panel(1)->text().toStdString(),
            "Ready...");
  EXPECT_EQ(creationWindow(), nullptr);

  // Each statistics window on these 180 days; the figures go to the log.
  window->show();
  // The time covers the trigger alone. The opened window is then found as a direct child by its
  // object name. An ASSERT inside the lambda leaves only the lambda, so the remaining windows are
  // still tried.
  const auto openTimed = [&](QAction* entry, const char* name) {
    QElapsedTimer timer;
    timer.start();
    entry->trigger();
    const qint64 ms = timer.elapsed();
    QWidget* opened =
        window->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(opened, nullptr);
    std::printf("[ timing   ] %s opened in %lld ms on 180 days of Derby Lane\n", name,
                static_cast<long long>(ms));
    opened->close();
    // Pending deferred deletions are carried out now, so a window scheduled for deletion by its
    // close is gone before the next one is timed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  openTimed(control<QAction>(*window, "mnuTrackStatistics"), "frmAvgTimes");
  openTimed(control<QAction>(*window, "mnuPostBias"), "frmPostBias");
  openTimed(control<QAction>(*window, "mnuKennelAnalysis"), "frmKennel");
  // Opening the three windows added no box to the notice shown at the start.
  EXPECT_EQ(port.boxes.size(), 1u);
}

TEST_F(FirstUseTest, CreationWindowRefusesToCloseDuringTheFill) {
  // A close box or Escape during the work is refused: the close is not accepted and the dialog
  // does not finish. Tried at the first page, and at each status text after the fill.
  const auto refusesToClose = [](frmCreateDB* create) {
    // The close event is sent directly so its accepted flag can be read afterwards. Escape and
    // reject() are tried next, and any finished signal in between marks the dialog as ended.
    QCloseEvent close;
    QApplication::sendEvent(create, &close);
    bool finished = false;
    const auto connection =
        QObject::connect(create, &QDialog::finished, [&finished] { finished = true; });
    QTest::keyClick(create, Qt::Key_Escape);
    QMetaObject::invokeMethod(create, "reject");
    // Disconnected before returning, since the connection captures the local flag by reference and
    // a later finish would write to a variable that no longer exists.
    QObject::disconnect(connection);
    return !close.isAccepted() && !finished;
  };
  struct Tries {
    bool done = false, refused = false;
  } tries;
  // Acts once, at the first fetch that finds the creation dialog; every later fetch returns at
  // once.
  site.duringFetch = [&](const std::string&) {
    frmCreateDB* create = creationWindow();
    if (tries.done || !create) return;
    tries.done = true;
    tries.refused = refusesToClose(create);
    QObject::connect(control<QProgressBar>(*create, "ProgressBar1"), &QProgressBar::valueChanged,
                     [this](int value) { lastProgress = value; });
  };

  // And at each status text after the fill, while the statistics are computed.
  std::vector<std::string> refusedAt;
  // A zero-interval timer fires whenever the event loop gets to run during the start-up. Comparing
  // with the last tried text makes each change of status text tried once.
  QTimer tryEveryStatus;
  QString tried;
  QObject::connect(&tryEveryStatus, &QTimer::timeout, [&] {
    frmCreateDB* create = creationWindow();
    if (!create) return;
    const QString now = control<QLabel>(*create, "lblStatus")->text();
    if (now == tried) return;
    tried = now;
    if (refusesToClose(create)) refusedAt.push_back(now.toStdString());
  });
  tryEveryStatus.start(0);

  ASSERT_TRUE(startUpNew(1));
  tryEveryStatus.stop();

  EXPECT_TRUE(tries.done);
  EXPECT_TRUE(tries.refused);
  for (const char* text : {"Races Downloaded....Updating Kennel Statistics",
                           "Kennel Statistics Updated....Updating Speed Adjust by Post",
                           "Updates complete....starting Korvane"})
    EXPECT_NE(std::find(refusedAt.begin(), refusedAt.end(), text), refusedAt.end()) << text;
  // Every day was visited even so, and the window went when the creation ended.
  EXPECT_EQ(site.asked.size(), 540u);
  EXPECT_EQ(lastProgress, 180);
  EXPECT_EQ(creationWindow(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(home.paths().trackBackup(Track(1))));
  EXPECT_EQ(window->windowTitle().toStdString(), "Main Form - Palm Beach - Korvane 1.1");
}

TEST_F(FirstUseTest, FailureDuringTheFillIsToldAndEndsTheStartUp) {
  int fetched = 0;
  // Every page before the tenth is a 404 page and the tenth throws, so the failure comes partway
  // through the fill rather than at its start.
  window->fetchPage = [&](const std::string&) -> std::string {
    if (++fetched == 10) throw NumberedError(3035, "System resource exceeded.");
    return "<html><title>404 Not Found</title></html>";
  };

  EXPECT_FALSE(startUpNew(0));

  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].text, kFirstUseMessage);
  // The box gives the error's number, its text and then the label of the procedure, one per line.
  EXPECT_EQ(port.boxes[1].text, "3035\nSystem resource exceeded.\nError in StartFill");
  EXPECT_FALSE(session.FillingDatabase);
  EXPECT_EQ(creationWindow(), nullptr);
  // What the fill had stored stays for the next start's catch-up to complete.
  EXPECT_TRUE(std::filesystem::exists(home.paths().trackDatabase(Track(0))));
}

TEST_F(FirstUseTest, EveryStatusTextShowsWhole) {
  session.selectTrack(Track(3));
  // Built directly, without a start-up, so each status text can be set and measured on its own;
  // track 3 supplies the name used in the texts.
  frmCreateDB create(session);
  EXPECT_EQ(control<QLabel>(create, "lblStatus")->text().toStdString(),
            "Creating Race Database for Gulf Park");
  for (const char* text :
       {"Creating Race Database for Gulf Park", "Filling database with races....please standby.",
        "Downloading Gulf Park races from 12/31/2007",
        "Races Downloaded....Updating Kennel Statistics",
        "Kennel Statistics Updated....Updating Speed Adjust by Post",
        "Updates complete....starting Korvane"}) {
    create.setStatus(text);
    const QLabel* status = control<QLabel>(create, "lblStatus");
    const QFont font = status->font();
    EXPECT_EQ(status->text().toStdString(), text);
    // One font for every line, the last ones too: a long text takes a second line instead.
    EXPECT_TRUE(font.bold()) << text;
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 13.5) << text;
    // The height the text needs when wrapped at the label's width, with 10000 as a bound that no
    // text reaches; it must fit within the label's own height.
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, status->width(), 10000),
                                                         Qt::TextWordWrap, status->text());
    EXPECT_LE(needed.height(), status->height()) << text;
    // For every text the label ends above the progress bar and the bar stays inside the dialog, so
    // a wrapped line never overlaps them.
    EXPECT_LE(status->geometry().bottom(),
              control<QProgressBar>(create, "ProgressBar1")->geometry().top())
        << text;
    EXPECT_LE(control<QProgressBar>(create, "ProgressBar1")->geometry().bottom(), create.height())
        << text;
  }
}

// A template to delete, named for the generated test, with the AppPaths getter of its path held as
// a pointer to member.
struct MissingTemplateCase {
  const char* name;
  std::filesystem::path (AppPaths::*file)() const;
};

class MissingTemplateTest : public FirstUseTest,
                            public ::testing::WithParamInterface<MissingTemplateCase> {};

TEST_P(MissingTemplateTest, IsReportedAndNothingIsCreated) {
  // Calls the chosen getter on the test home's paths; for example, &AppPaths::templateDatabase
  // gives the template database's path, which is then removed.
  const std::filesystem::path missing = (home.paths().*GetParam().file)();
  std::filesystem::remove(missing);

  EXPECT_FALSE(startUpNew(2));

  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].text, kFirstUseMessage);
  EXPECT_EQ(port.boxes[1].text, "The template " + missing.string() +
                                    " is missing.  The race database for Phoenix cannot be "
                                    "created.");
  EXPECT_EQ(port.boxes[1].icon, Icon::Critical);
  // No page was asked, so the missing template is found before any download; no track file is
  // created and no database is opened.
  EXPECT_TRUE(site.asked.empty());
  EXPECT_FALSE(std::filesystem::exists(home.paths().trackDatabase(Track(2))));
  EXPECT_FALSE(std::filesystem::exists(home.paths().trackBackup(Track(2))));
  EXPECT_EQ(session.db, nullptr);
  EXPECT_FALSE(session.FillingDatabase);
  EXPECT_EQ(creationWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, MissingTemplateTest,
    ::testing::Values(MissingTemplateCase{"Database", &AppPaths::templateDatabase},
                      MissingTemplateCase{"Settings", &AppPaths::handicapTemplate}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::testing
