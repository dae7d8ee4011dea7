#pragma once

#include <QRadioButton>
#include <QTest>

#include "SimulatedSite.h"
#include "TrackSim.h"
#include "core/db/Session.h"
#include "core/handicap/EntriesUrl.h"
#include "core/results/ResultsDownloader.h"
#include "ui/DownloadFrame.h"
#include "ui/frmEntries.h"

namespace korvane::testing {

// The main window showing race 1 of today's card of the simulated Derby Lane, with the day's
// results stored so that the card finds its races.
inline void showTodaysCard(Session& session, frmEntries& window) {
  const PageFetcher site = simulatedSite(0, session.today());
  session.FillingDatabase = true;
  ResultsDownloader results(session, site);
  results.fillDays = 1;
  results.Download();
  session.FillingDatabase = false;
  window.fetchPage = site;
  window.show();
  window.fraDownload->setDate(session.today());
  const auto today =
      tracksim::Date::fromYmd(session.today().year, session.today().month, session.today().day);
  const bool evening =
      tracksim::renderPage(1, 0, EntriesPath(kDerbyLane, session.today(), CardTime::Evening), today)
          .status == 200;
  window.fraDownload->optTOD[evening ? 1 : 0]->click();
  QTest::mouseClick(window.fraDownload->cmdDownload, Qt::LeftButton);
}

}  // namespace korvane::testing
