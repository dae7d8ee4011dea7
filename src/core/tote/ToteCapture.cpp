#include "core/tote/ToteCapture.h"

#include "core/base/IniFile.h"
#include "core/base/JobGate.h"
#include "core/base/Numbers.h"
#include "core/base/UserPort.h"
#include "core/tote/ToteParser.h"

namespace korvane {

namespace {

constexpr int kLink2ToteRow = 225;
constexpr int kLink2ToteWin = 225, kLink2TotePerfecta = 375, kLink2ToteQuinela = 460;
constexpr int kLink2TotePause = 500;
constexpr int kRacingChannelPause = 750;
constexpr int kKeyPause = 250;
constexpr int kTab = 35;         // the Racing Channel's tabs stand 35 pixels apart
constexpr int kProbables = 200;  // its probables switch, left of the win tab
constexpr int kTextAbove = 50;   // its text, above the tabs

// Clicks, keys and captures of one update.
class Capturing {
 public:
  Capturing(ToteViewer& viewer, Job& job) : viewer_(viewer), job_(job), port_(job.port()) {}

  void ClickAt(int x, int y) {
    viewer_.movePointer(x, y);
    port_.pumpEvents();
    viewer_.pressLeft();
    port_.pumpEvents();
    viewer_.releaseLeft();
    port_.pumpEvents();
  }

  void pause(int milliseconds) { port_.wait(milliseconds); }

  std::string Capture() {
    // A copy that fails must read as nothing, not as the view copied before it.
    viewer_.clearClipboard();
    SendKeysWait("^a");
    SendKeysWait("^a");
    SendKeysWait("^c");
    SendKeysWait("^c");
    return viewer_.clipboardText();
  }

  void pumpEvents() { port_.pumpEvents(); }

  // Between two views: true once the job was asked to stop.
  bool stopped(ToteUpdateResult& result) {
    if (!job_.stopRequested()) return false;
    result.outcome = ToteUpdateResult::Outcome::Stopped;
    result.notes.push_back("Stopped: the tables read so far were kept.");
    return true;
  }

 private:
  void SendKeysWait(std::string_view keys) {
    viewer_.sendKeys(keys);
    port_.pumpEvents();
    port_.wait(kKeyPause);
  }

  ToteViewer& viewer_;
  Job& job_;
  UserPort& port_;
};

void note(ToteUpdateResult& result, const ParseOutcome& outcome) {
  if (!outcome.note.empty()) result.notes.push_back(outcome.note);
}

ToteUpdateResult noData(UserPort& port, const std::string& capture) {
  port.message(kNoDataMessage, Icon::None);
  ToteUpdateResult result{ToteUpdateResult::Outcome::NoData, {kNoDataMessage}};
  result.wpsText = capture;
  return result;
}

ToteUpdateResult readLink2Tote(Capturing& s, ToteBoard& board, const ToteContext& context) {
  ToteUpdateResult result{ToteUpdateResult::Outcome::Captured, {}};
  s.ClickAt(kLink2ToteWin, kLink2ToteRow);
  s.pause(kLink2TotePause);
  const std::string wps = s.Capture();
  if (HoldsNoOdds(wps)) return noData(*context.port, wps);
  result.wpsText = wps;
  note(result, ParseWPS(board, wps, context));
  if (context.wpsOnly || s.stopped(result)) return result;

  s.ClickAt(kLink2TotePerfecta, kLink2ToteRow);
  s.pause(kLink2TotePause);
  result.perfectaText = s.Capture();
  s.pumpEvents();
  note(result, ParsePerfecta(board, result.perfectaText, context));
  if (s.stopped(result)) return result;

  s.ClickAt(kLink2ToteQuinela, kLink2ToteRow);
  s.pause(kLink2TotePause);
  result.quinelaText = s.Capture();
  note(result, ParseQuinela(board, result.quinelaText, context));

  s.ClickAt(kLink2ToteWin, kLink2ToteRow);
  return result;
}

ToteUpdateResult readRacingChannel(Capturing& s, ToteBoard& board, const ToteContext& context,
                                   ClickPoint first) {
  ToteUpdateResult result{ToteUpdateResult::Outcome::Captured, {}};
  const int y0 = first.y;
  s.ClickAt(first.x, y0);
  s.pause(kRacingChannelPause);
  const std::string pools = s.Capture();
  if (s.stopped(result)) return result;
  const int d = RacingChannelWinX(pools, first.x);
  const bool quinela = pools.find("QIN") != std::string::npos;

  s.ClickAt(d, y0);
  s.pause(kRacingChannelPause);
  s.ClickAt(d, y0 - kTextAbove);
  const std::string wps = s.Capture();
  if (HoldsNoOdds(wps)) return noData(*context.port, wps);
  result.wpsText = wps;
  note(result, ParseWPS(board, wps, context));
  if (s.stopped(result)) return result;
  if (context.wpsOnly) {
    s.ClickAt(d, y0);
    return result;
  }

  // Perfecta, then quinela: the bet's tab, the probables switch, the text.
  const auto probables = [&](int tab) {
    s.ClickAt(tab, y0);
    s.pause(kRacingChannelPause);
    s.ClickAt(d - kProbables, y0);
    s.pause(kRacingChannelPause);
    s.ClickAt(d, y0 - kTextAbove);
    return s.Capture();
  };
  result.perfectaText = probables(d + kTab);
  s.pumpEvents();
  note(result, ParsePerfecta(board, result.perfectaText, context));
  if (s.stopped(result)) return result;
  if (quinela) {
    result.quinelaText = probables(d + 2 * kTab);
    note(result, ParseQuinela(board, result.quinelaText, context));
  } else {
    board.GridQuinela.clear();
  }
  s.ClickAt(d, y0);
  return result;
}

}  // namespace

bool HoldsNoOdds(std::string_view capture) {
  return capture.empty() || capture.find(kViewerNoOdds) != std::string_view::npos;
}

std::string_view ToteWindowTitle(ToteSource source) {
  return source == ToteSource::Link2Tote ? "Paydog Link2Tote" : "Web Bet";
}

int RacingChannelWinX(std::string_view firstCapture, int x0) {
  const auto holds = [firstCapture](std::string_view bet) {
    return firstCapture.find(bet) != std::string_view::npos;
  };
  int d = x0;
  if (!holds("SPR")) d += kTab;
  if (holds("PK4")) d -= kTab;
  if (!holds("QIN")) d -= kTab;
  if (holds("DDB")) d -= kTab;
  return d;
}

ClickPoint ReadClickPoint(const std::filesystem::path& globalSettings) {
  ClickPoint point;
  for (auto [key, value] : {std::pair{"Mousex", &point.x}, std::pair{"Mousey", &point.y}})
    if (const auto read = ToInteger16(ReadIni("SETTINGS", key, globalSettings))) *value = *read;
  return point;
}

bool IsValidPosition(std::string_view text) {
  if (text.find('.') != std::string_view::npos || text.find(',') != std::string_view::npos)
    return false;
  const auto value = ToDouble(text);
  return value && *value > 0 && *value <= 1000;
}

ToteUpdateResult UpdateTote(Job& job, ToteViewer& viewer, ToteBoard& board,
                            const ToteContext& context, ClickPoint first) {
  const std::string_view title = ToteWindowTitle(context.source);
  switch (viewer.find(title)) {
    case ToteViewer::Search::NoDesktop:
      return {ToteUpdateResult::Outcome::NoViewer, {viewer.desktopProblem()}};
    case ToteViewer::Search::NotFound:
      return {ToteUpdateResult::Outcome::NoViewer,
              {"No window titled \"" + std::string(title) + "\" is open: nothing was read."}};
    case ToteViewer::Search::Found:
      break;
  }
  ToteContext onJob = context;
  onJob.port = &job.port();
  viewer.bringToTop();
  onJob.port->pumpEvents();
  Capturing session(viewer, job);
  return context.source == ToteSource::Link2Tote ? readLink2Tote(session, board, onJob)
                                                 : readRacingChannel(session, board, onJob, first);
}

}  // namespace korvane
