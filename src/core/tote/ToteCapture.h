#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/tote/ToteBoard.h"

namespace korvane {

class Job;

// The desktop the tote viewer runs on: its windows, the pointer, the keyboard and the
// clipboard. The X11 front end drives a real desktop; tests drive a simulated viewer.
class ToteViewer {
 public:
  enum class Search { Found, NotFound, NoDesktop };

  virtual ~ToteViewer() = default;

  // Looks for the first top-level window, in the desktop's stacking order, whose title holds
  // titlePart (an exact, case-sensitive test), and keeps it as the viewer.
  virtual Search find(std::string_view titlePart) = 0;
  virtual void bringToTop() = 0;
  // The pointer to a point of the viewer's client area.
  virtual void movePointer(int x, int y) = 0;
  virtual void pressLeft() = 0;
  virtual void releaseLeft() = 0;
  // A key sequence to the viewer: "^a" is Ctrl+A, "^c" Ctrl+C.
  virtual void sendKeys(std::string_view keys) = 0;
  virtual void clearClipboard() = 0;
  virtual std::string clipboardText() = 0;
  // The title of the window found last, read without the pointer or the keyboard; empty when
  // none was found.
  virtual std::string title() { return {}; }
  // Why there is no desktop to search, after find() said so.
  virtual std::string desktopProblem() const { return "No desktop to read the tote viewer from."; }
};

inline constexpr const char* kNoDataMessage = "No Data currently available.";
inline constexpr const char* kViewerNoOdds = "No Odds data is currently available.";

// The first click point of the Racing Channel viewer (Options > "Mouse Positioning").
struct ClickPoint {
  int x = 340;
  int y = 500;
};

// The first click point the application settings keep (section "SETTINGS", keys "Mousex" and
// "Mousey"); a value that is empty or no number keeps the default.
ClickPoint ReadClickPoint(const std::filesystem::path& globalSettings);

// How an update went: whether it got past the first capture (the post time alert applies
// then) and the notes that tell the status bar what was kept and why. A stop asked of the job
// (the program closing) ends it between two views, the tables read so far kept.
struct ToteUpdateResult {
  enum class Outcome { NoViewer, NoData, Captured, Stopped };
  ToteUpdateResult() = default;
  ToteUpdateResult(Outcome outcome, std::vector<std::string> notes)
      : outcome(outcome), notes(std::move(notes)) {}

  Outcome outcome = Outcome::NoViewer;
  std::vector<std::string> notes;
  // The texts handed to the parsers, as captured; empty for a view not read.
  std::string wpsText, perfectaText, quinelaText;

  bool captured() const { return outcome == Outcome::Captured; }
};

// A capture is a few kilobytes of text; one above this is no capture of a tote viewer.
inline constexpr std::size_t kMostCaptureBytes = 1 << 20;

// A first capture that holds nothing to read: empty, or the viewer's "no odds" text.
bool HoldsNoOdds(std::string_view capture);

// Finds the viewer of the chosen source, brings it to the top and reads its views in turn,
// handing each capture to its parser, as the job the caller holds (the gate lets one long job
// run at a time). Boxes, pauses and event pumps go through the job's port.
ToteUpdateResult UpdateTote(Job& job, ToteViewer& viewer, ToteBoard& board,
                            const ToteContext& context, ClickPoint first);

// Where the Racing Channel's win/place/show view is clicked: the first click's x, moved by
// the bets the first capture lists (their tabs shift the view's tab).
int RacingChannelWinX(std::string_view firstCapture, int x0);

// A click position typed by the person: a number without "." or ",", above 0 and at most 1000.
bool IsValidPosition(std::string_view text);

}  // namespace korvane
