// `korvane-cli tote log` on an X11 desktop against the simulated viewer as its own program, its
// clock running: the snapshots follow the viewer's pools minute by minute, and the log stops at
// post, or on Ctrl+C without half a snapshot.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QTest>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ToteMarket.h"
#include "ViewerProcess.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "support/ScratchFolder.h"
#include "support/ToteGolden.h"

namespace korvane::testing {
namespace {

using toteview::ScreenOptions;
using toteview::ToteMarket;
using toteview::ViewerKind;

constexpr int kColumns = 11;

struct LogRun {
  int code = -1;
  std::string err;
  std::vector<std::vector<std::string>> rows;  // without the header
  std::string header;
};

// The shell's log until it ends by itself, or until `interruptAfterRows` lines are written and
// it is sent Ctrl+C.
LogRun runLog(const ScratchFolder& folder, const QStringList& options, int interruptAfterRows = 0) {
  const auto file = folder / "log.csv";
  QProcess cli;
  cli.start(QStringLiteral(KORVANE_BIN_DIR "/korvane-cli"),
            QStringList{"--home", QString::fromStdString(folder.path().string()), "tote", "log",
                        "--every", "1", "--out", QString::fromStdString(file.string()), "--source",
                        "link2tote"} +
                options);
  EXPECT_TRUE(cli.waitForStarted());
  if (interruptAfterRows > 0) {
    for (int i = 0; i < 600 && cli.state() == QProcess::Running; ++i) {
      if (int(split(readWhole(file), "\n").size()) > interruptAfterRows + 1) break;
      QTest::qWait(100);
    }
    ::kill(pid_t(cli.processId()), SIGINT);
  }
  EXPECT_TRUE(cli.waitForFinished(120000));
  LogRun run;
  run.code = cli.exitCode();
  run.err = cli.readAllStandardError().toStdString();
  std::istringstream lines(readWhole(file));
  std::getline(lines, run.header);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    for (std::string_view cell : split(line, ",")) row.emplace_back(cell);
    run.rows.push_back(row);
  }
  return run;
}

ScreenOptions viewer(int minutes) {
  ScreenOptions o;
  o.kind = ViewerKind::Link2Tote;
  o.race = 4;
  o.minutesToPost = minutes;
  o.seed = 9;
  return o;
}

TEST(ToteLogX11Test, SnapshotsFollowTheViewersPoolsAndTheLogStopsAtPost) {
  const ScreenOptions o = viewer(3);
  ViewerProcess process(o, 2000);
  ASSERT_TRUE(process.waitForWindow("Paydog Link2Tote"));
  ScratchFolder folder;
  const LogRun run = runLog(folder, {"--until-post"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("Post time: the log stops."), std::string::npos) << run.err;
  EXPECT_EQ(run.header,
            "Time,Race,MTP,Post,Odds,Win %,Place %,Show %,Win Total,Place Total,"
            "Show Total");
  ASSERT_FALSE(run.rows.empty());
  ASSERT_EQ(run.rows.size() % 8, 0u);  // whole snapshots of the eight runners

  // Each line holds the viewer's betting at the minutes to post it shows.
  std::map<int, std::map<int, std::string>> winShares;  // by minutes, by post
  for (const auto& row : run.rows) {
    ASSERT_EQ(row.size(), std::size_t(kColumns));
    EXPECT_EQ(row[1], "4");
    const int minutes = std::stoi(row[2]), post = std::stoi(row[3]);
    ToteMarket m(o.race, o.seed, {});
    m.setMinutesToPost(minutes);
    SCOPED_TRACE("MTP " + row[2] + ", post " + row[3]);
    EXPECT_EQ(row[4], m.odds(post));
    const ToteMarket::Pool pools[] = {ToteMarket::Pool::Win, ToteMarket::Pool::Place,
                                      ToteMarket::Pool::Show};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(row[std::size_t(5 + k)],
                FormatFixed(100.0 * double(m.pool(pools[k], post)) / double(m.total(pools[k])), 2));
      EXPECT_EQ(row[std::size_t(8 + k)], std::to_string(m.total(pools[k])));
    }
    winShares[minutes][post] = row[5];
  }
  // The log saw the pools move down to post, the late bet two minutes out among them.
  EXPECT_EQ(std::stoi(run.rows.back()[2]), 0);
  EXPECT_GE(winShares.size(), 3u);
  ASSERT_TRUE(winShares.contains(3) && winShares.contains(2));
  const int late = ToteMarket(o.race, o.seed, {}).lateRunner();
  ASSERT_GT(late, 0);
  EXPECT_GE(*ToDouble(winShares[2][late]) - *ToDouble(winShares[3][late]), 3.0);
}

TEST(ToteLogX11Test, CtrlCStopsBetweenSnapshots) {
  ViewerProcess process(viewer(6));
  ASSERT_TRUE(process.waitForWindow("Paydog Link2Tote"));
  ScratchFolder folder;
  const LogRun run = runLog(folder, {}, 16);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("Stopped."), std::string::npos) << run.err;
  EXPECT_GE(run.rows.size(), 16u);
  EXPECT_EQ(run.rows.size() % 8, 0u);
  for (const auto& row : run.rows) EXPECT_EQ(row.size(), std::size_t(kColumns));
}

}  // namespace
}  // namespace korvane::testing
