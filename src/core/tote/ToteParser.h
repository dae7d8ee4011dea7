#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/tote/ToteBoard.h"

namespace korvane {

inline constexpr const char* kTooEarlyMessage =
    "Minutes to Post is more than 15 minutes away.  Tote board cannot update.  Please check "
    "again later";

// How reading one capture went. A table is either replaced whole or kept whole: a capture
// that holds nothing usable leaves the last table on the board, and the note says why.
struct ParseOutcome {
  enum class Kind { Updated, TooEarly, Unusable };
  Kind kind = Kind::Updated;
  std::string note;  // for the status bar; empty when updated

  bool updated() const { return kind == Kind::Updated; }
};

// The win/place/show capture: the race and minutes to post (shown in the labels), the main
// window stepped to the tote's race, then, unless post is more than 15 minutes away (told to
// the person), the pools, the crowd's odds, the shares, the values in each pool, the top
// pick's row and the expected returns of place and show bets.
ParseOutcome ParseWPS(ToteBoard& board, std::string_view capture, const ToteContext& context);

// The perfecta probables, the top pick's combinations with the second and third picks marked.
ParseOutcome ParsePerfecta(ToteBoard& board, std::string_view capture, const ToteContext& context);

// The quinela probables.
ParseOutcome ParseQuinela(ToteBoard& board, std::string_view capture, const ToteContext& context);

// The race number at the end of the main window's race label ("Race # 7"); nullopt when the
// label holds none.
std::optional<int> RaceLabelNumber(std::string_view label);

// Steps the main window from its race to the tote's with its Next or Prev race action, once
// per race between them, letting events run after each step. A tote race not yet read (below
// 1) moves nothing.
void SyncMainRace(int toteRace, int currentRace, const std::function<void()>& next,
                  const std::function<void()>& prev, UserPort& port);

}  // namespace korvane
