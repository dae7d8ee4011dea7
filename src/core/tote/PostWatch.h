#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/tote/ToteBoard.h"

namespace korvane {

class ToteViewer;

// How old the figures on the board are: "read 12 s ago", "read 3 min 5 s ago", "read 25 min
// ago".
std::string ReadAgoText(long long seconds);

// The race number a viewer's title names ("Web Bet - Race 5"); nullopt without one.
std::optional<int> RaceInTitle(std::string_view title);

// The viewer's title as it stands, found by the source's title and read without the pointer
// or the keyboard; nullopt when no viewer is open.
std::optional<std::string> ViewerTitle(ToteViewer& viewer, ToteSource source);

// After post the tote of the race is settled: the board stops reading the viewer (which takes
// the pointer and the keyboard) until the viewer shows another race, and meanwhile looks at
// its title only.
class PostWatch {
 public:
  // A capture read post time for race `race`, the viewer then titled `title`.
  void postReached(int race, std::string title);
  bool waiting() const { return waiting_; }
  // The viewer's title as it stands now: true when it shows another race than the one at post,
  // which ends the wait. A title without a race number shows another race when it changed.
  bool showsNewRace(std::string_view title);
  void stop() { waiting_ = false; }

 private:
  bool waiting_ = false;
  int race_ = 0;
  std::string title_;
};

}  // namespace korvane
