#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/handicap/RaceCard.h"
#include "core/tote/ToteParser.h"
#include "support/FakeUserPort.h"

namespace {

using namespace korvane;

// A board whose every cell holds an old text and is marked, as after another race.
ToteBoard usedBoard() {
  ToteBoard board;
  for (ToteGrid* grid :
       {&board.GridWPS, &board.GridPerfecta, &board.GridQuinela, &board.GridReturn})
    for (int r = 0; r < grid->rows(); ++r)
      for (int c = 0; c < grid->columns(); ++c) {
        grid->at(r, c) = "old";
        grid->mark(r, c, true);
      }
  return board;
}

// A table after a reading: replaced whole, the same whatever stood there before, or kept
// whole. Anything else is a half-updated table.
void check(const ParseOutcome& onBlank, const ParseOutcome& onUsed, const ToteGrid& blankBefore,
           const ToteGrid& blankAfter, const ToteGrid& usedBefore, const ToteGrid& usedAfter) {
  if (onBlank.kind != onUsed.kind) std::abort();
  if (onBlank.updated() ? blankAfter != usedAfter
                        : blankAfter != blankBefore || usedAfter != usedBefore)
    std::abort();
}

}  // namespace

// Reads the input as a capture of each viewer with each of the three readers, onto a blank
// board and onto one full of another race's tables.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view capture(reinterpret_cast<const char*>(data), size);
  testing::FakeUserPort port = testing::FakeUserPort::quiet();
  RaceCard card;
  card.raceNumber = 3;
  card.rows.resize(4);
  for (std::size_t r = 1; r <= 3; ++r) card.rows[r][RaceCard::Post] = std::to_string(r + 1);
  card.rows[2][RaceCard::PR] = "88";

  for (ToteSource source : {ToteSource::Link2Tote, ToteSource::RacingChannel}) {
    ToteContext context;
    context.source = source;
    context.Takeout = 18;
    context.port = &port;
    context.raceCard = [&card] { return &card; };
    const ToteBoard blank;
    const ToteBoard used = usedBoard();
    ToteBoard a = blank, b = used;

    const ParseOutcome wpsA = ParseWPS(a, capture, context);
    const ParseOutcome wpsB = ParseWPS(b, capture, context);
    check(wpsA, wpsB, blank.GridWPS, a.GridWPS, used.GridWPS, b.GridWPS);
    check(wpsA, wpsB, blank.GridReturn, a.GridReturn, used.GridReturn, b.GridReturn);
    // The race and minutes come from the capture alone, or stay as they were on both.
    if (a.ToteRaceNumber != b.ToteRaceNumber || a.MinutesToPost != b.MinutesToPost) std::abort();

    check(ParsePerfecta(a, capture, context), ParsePerfecta(b, capture, context),
          blank.GridPerfecta, a.GridPerfecta, used.GridPerfecta, b.GridPerfecta);
    check(ParseQuinela(a, capture, context), ParseQuinela(b, capture, context), blank.GridQuinela,
          a.GridQuinela, used.GridQuinela, b.GridQuinela);
  }
  return 0;
}
