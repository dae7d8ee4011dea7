#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <string>

#include "ToteScreen.h"
#include "capture/X11ToteViewer.h"

namespace korvane::testing {

// The simulated viewer as its own program; its clock stands still unless a minute's length
// is given.
class ViewerProcess {
 public:
  explicit ViewerProcess(const toteview::ScreenOptions& o, int minuteMs = 0) {
    QStringList args = {
        "--kind",      o.kind == toteview::ViewerKind::Link2Tote ? "link2tote" : "webbet",
        "--race",      QString::number(o.race),
        "--mtp",       QString::number(o.minutesToPost),
        "--seed",      QString::number(o.seed),
        "--minute-ms", QString::number(minuteMs)};
    QStringList bets;
    for (const std::string& bet : o.bets) bets << QString::fromStdString(bet);
    args << "--bets" << bets.join(',');
    QStringList scratched;
    for (int post : o.scratched) scratched << QString::number(post);
    if (!scratched.empty()) args << "--scratch" << scratched.join(',');
    process_.start(QStringLiteral(KORVANE_BIN_DIR "/korvane-toteview"), args);
    process_.waitForStarted();
  }
  ~ViewerProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }

  // The viewer goes at once, its windows with it.
  void kill() {
    process_.kill();
    process_.waitForFinished(5000);
  }

  // Waits until the viewer's window is on the desktop.
  bool waitForWindow(const std::string& title) {
    X11ToteViewer desktop;
    for (int i = 0; i < 100; ++i) {
      if (desktop.find(title) == ToteViewer::Search::Found) return true;
      QTest::qWait(100);
    }
    return false;
  }

 private:
  QProcess process_;
};

}  // namespace korvane::testing
