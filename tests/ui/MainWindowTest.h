#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "FakeTrackSite.h"
#include "SimulatedSite.h"
#include "core/app/TrackFiles.h"
#include "core/db/Session.h"
#include "support/Controls.h"
#include "support/ScriptedPort.h"
#include "support/TestHome.h"
#include "ui/frmEntries.h"
#include "ui/frmStartUp.h"

namespace korvane::testing {

// How the person leaves the track selection.
enum class Closing { LoadProgram, CloseBox, Escape };

// Runs the track selection modally, as the program does, and acts on it once it shows:
// selects the track's option, then closes the window the way asked.
inline std::function<void(frmStartUp&)> selectTrack(int track, Closing how) {
  return [track, how](frmStartUp& selection) {
    QTimer::singleShot(0, &selection, [&selection, track, how] {
      control<QRadioButton>(selection, QStringLiteral("optTrack%1").arg(static_cast<size_t>(track)))
          ->click();
      switch (how) {
        case Closing::LoadProgram:
          control<QPushButton>(selection, "cmdGo")->click();
          break;
        case Closing::CloseBox:
          selection.close();
          break;
        case Closing::Escape:
          QTest::keyClick(&selection, Qt::Key_Escape);
          break;
      }
    });
    selection.exec();
  };
}

// A home of its own, a scripted person, a session and the main window, started on a screen
// large enough for it, with a short splash, and downloading from a track site in memory (which
// has no pages unless a test gives it some).
class MainWindowTest : public ::testing::Test {
 protected:
  static constexpr int kShortSplashMs = 20;

  MainWindowTest() : session(home.paths(), port, CalendarDate{2008, 3, 5}) {
    port.setTitleSource([this] { return session.AppTitle; });
    makeWindow();
  }

  // A main window as the program makes it, with the test's screen, splash and site.
  void makeWindow() {
    window.reset();
    window = std::make_unique<frmEntries>(session);
    window->screenResolution = [] { return QStringLiteral("1280 X 1024"); };
    window->splashMinimumMs = kShortSplashMs;
    window->fetchPage = site.fetcher();
  }

  ~MainWindowTest() override {
    window.reset();
    std::error_code ignored;
    std::filesystem::current_path(startDir_, ignored);
  }

  // The track's database and settings, as a first run of the command line's init makes them.
  void giveTrackFiles(int track) { initTrackFiles(home.paths(), Track(track)); }

  // Gives the track its files and runs the start-up choosing it.
  bool startUpWith(int track, Closing how = Closing::LoadProgram) {
    giveTrackFiles(track);
    window->showTrackSelection = selectTrack(track, how);
    return window->StartUp();
  }

  // The main window shown on track 0, its database holding the simulated site's results of the
  // days before today, and no box told yet.
  bool startOnSimulatedHistory(int days) {
    if (!startUpWith(0)) return false;
    window->show();
    fillFromSite(session, simulatedSite(0, session.today()), days);
    port.boxes.clear();
    return true;
  }

  // Runs the close box and lets the exit it queues run.
  void closeMainWindow() {
    window->close();
    QTest::qWait(1);
    QCoreApplication::processEvents();
  }

  std::filesystem::path startDir_ = std::filesystem::current_path();
  TestHome home;
  FakeTrackSite site;
  ScriptedPort port;
  Session session;
  std::unique_ptr<frmEntries> window;
};

}  // namespace korvane::testing
