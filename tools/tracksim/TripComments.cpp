/*
 * Chooses and prints the charts' trip comments, each stored as the code phrase * 8 + path word.
 * trouble() and collision() give trouble phrases for a point in the race. clean() picks a phrase
 * from a dog's finish, calls and winning margin, and may add a running-path word. text() turns a
 * code back into words. isTrouble() and codeLimit() read the same layout.
 */
#include "TripComments.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvane::tracksim {

namespace {

// A code is phrase * 8 + path word.
constexpr int kPathWords = 8;

// Phrase indices are positions in this array. The numbers in kAlone and in clean() refer to them,
// so inserting a phrase shifts every later index.
constexpr std::array kPhrases = {
    // 0..: trouble, grouped by point (see kAlone)
    "Bumped break", "Crwdd break", "Pinched at break", "Bmpd start",                      // 0-3
    "Bumped 1st turn", "Crowded 1st turn", "Collided 1st turn", "Pinched back 1st turn",  // 4-7
    "Crowded early", "Bmpd 1st turn", "Trbl 1st turn", "Impeded 1st turn",                // 8-11
    "Blckd 1st turn",                                                                     // 12
    "Blocked backstretch", "Crowded backstretch", "Bumped backstretch",                   // 13-15
    "Bumped far turn", "Collided far turn", "Blocked far turn", "Crowded far turn",       // 16-19
    "Trbl far turn",                                                                      // 20
    "Blocked stretch", "Bumped stretch", "Crowded stretch",                               // 21-23
    // 24..: winners
    "Led throughout", "Wire to wire", "Early speed drew off", "Early speed held",  // 24-27
    "Broke on top held", "Took lead backstretch", "Took command far turn",         // 28-30
    "Drew clear stretch", "Just up at wire", "Strong late rally", "Closed fast",   // 31-34
    "Up in final strides", "Drew off",                                             // 35-36
    // 37..: second and third
    "Outfinished", "Weakened late", "Held well", "Caught late", "Gaining late",  // 37-41
    "Closed well", "Rallied", "Up for place", "Up for show", "Good effort",      // 42-46
    "Steady effort", "Even effort", "Held on", "Evenly",                         // 47-50
    // 51..: the rest
    "Faded", "Tired late", "Gave way", "Weakened", "Stopped", "Mild gain",     // 51-56
    "Some late gain", "Passed tired dogs", "Never a factor", "Showed little",  // 57-60
    "No threat", "Lacked speed", "Outrun"};                                    // 61-63

// Phrases 0..23 are trouble; isTrouble() compares a code's phrase with this index.
constexpr int kFirstClean = 24;

// Path word 0 adds nothing. Only five of the eight code slots are used, and text() wraps any other
// slot by modulo.
constexpr std::array kPaths = {"", " inside", " midtrack", " wide", " rail"};

// Trouble phrases that may strike one dog alone, by point. Collisions (6 and 17) always
// involve two dogs and are given by collision().
constexpr std::array<std::initializer_list<int>, 5> kAlone = {
    {{0, 1, 2, 3}, {4, 5, 7, 8, 9, 10, 11, 12}, {13, 14, 15}, {16, 18, 19, 20}, {21, 22, 23}}};

std::uint16_t code(int phrase, int path = 0) {
  // "Crowded backstretch" (14) with " wide" (3) gives 14 * 8 + 3 = 115.
  return static_cast<std::uint16_t>(phrase * kPathWords + path);
}

int pickOf(Rng& rng, std::initializer_list<int> phrases) {
  // Returns the listed phrase at the position rng.below() draws for the list's size.
  return *(phrases.begin() + rng.below(static_cast<int>(phrases.size())));
}

}  // namespace

std::uint16_t TripComments::trouble(Rng& rng, Point point) {
  const std::initializer_list<int>& phrases = kAlone[static_cast<std::size_t>(point)];
  return code(*(phrases.begin() + rng.below(static_cast<int>(phrases.size()))));
}

std::uint16_t TripComments::collision(Point point) {
  // The far turn gives phrase 17; every other point gives 6, the first-turn collision.
  return code(point == FarTurn ? 17 : 6);
}

std::uint16_t TripComments::clean(Rng& rng, const Trip& trip) {
  // `best` is the dog's best position over the three calls. A winner first at all three counts as
  // leading throughout.
  const int best = std::min({trip.calls[0], trip.calls[1], trip.calls[2]});
  const bool ledAll = trip.calls[0] == 1 && trip.calls[1] == 1 && trip.calls[2] == 1;
  int phrase;
  if (trip.finish == 1) {
    if (ledAll) {
      if (trip.winMargin >= 3) {
        // A margin of 3 lengths or more allows drawing-off phrases, one under 1.5 the holding
        // phrases, and one in between only the wire-to-wire pair.
        phrase = pickOf(rng, {24, 25, 26});
      } else if (trip.winMargin < 1.5) {
        phrase = pickOf(rng, {27, 28, 24});
      } else {
        phrase = pickOf(rng, {24, 25});
      }
    } else if (trip.calls[1] == 1) {
      phrase = 29;
    } else if (trip.calls[2] == 1) {
      // A winner first only at the third call draws clear with a margin of 2 or more, and
      // otherwise takes command.
      phrase = trip.winMargin >= 2 ? 31 : 30;
    } else if (trip.winMargin < 0.5) {
      phrase = pickOf(rng, {32, 35});
    } else {
      phrase = pickOf(rng, {33, 34, 36});
    }
  } else if (trip.finish <= 3) {
    // `gained` is places won from the first call. For example, 6th at the first call and 2nd at
    // the finish gains 4, so a rally phrase is drawn, 44 being "Up for place".
    const int gained = trip.calls[0] - trip.finish;
    if (best == 1) {
      phrase = trip.finish == 2 ? pickOf(rng, {37, 39, 40}) : pickOf(rng, {37, 38, 40});
    } else if (gained >= 3) {
      phrase = pickOf(rng, {41, 42, 43, trip.finish == 2 ? 44 : 45});
    } else {
      phrase = pickOf(rng, {46, 47, 48, 49, 50});
    }
  } else {
    // `lost` counts places dropped from the best call. Best 2 and finish 7 loses 5, so a fading
    // phrase is drawn.
    const int lost = trip.finish - best;
    const int gained = trip.calls[0] - trip.finish;
    if (lost >= 3) {
      phrase = pickOf(rng, {51, 52, 53, 54, 55});
    } else if (gained >= 2) {
      phrase = pickOf(rng, {56, 57, 58});
    } else {
      phrase = pickOf(rng, {50, 59, 60, 61, 62, 63, 48});
    }
  }
  int path = 0;
  if (rng.chance(0.4)) {
    // A rail runner reads inside or rail, a wide runner wide, and the rest midtrack.
    if (trip.path < 0) {
      path = rng.chance(0.5) ? 1 : 4;
    } else if (trip.path > 0) {
      path = 3;
    } else {
      path = 2;
    }
  }
  return code(phrase, path);
}

std::string TripComments::text(std::uint16_t c) {
  const int phrase = c / kPathWords;
  const int path = c % kPathWords;
  // The modulos keep any 16-bit code printable by wrapping a phrase past the table's end.
  std::string s = kPhrases[static_cast<std::size_t>(phrase) % kPhrases.size()];
  s += kPaths[static_cast<std::size_t>(path) % kPaths.size()];
  return s;
}

bool TripComments::isTrouble(std::uint16_t c) {
  return c / kPathWords < kFirstClean;
}

int TripComments::codeLimit() {
  // 64 phrases times 8 gives 512.
  return static_cast<int>(kPhrases.size()) * kPathWords;
}

}  // namespace korvane::tracksim
