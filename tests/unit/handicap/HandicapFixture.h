/*
 * Test base over a track database that adds dogs, past runs and a whole session on the same file,
 * and reads stored entry pages from the fixtures folder. Tests call addDog and addRun to build a
 * history, and session when a component needs the application's state and a selected track.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/db/Lookups.h"
#include "core/db/Session.h"
#include "unit/TrackDbFixture.h"

namespace korvane::testing {

// A track database with helpers to put dogs and their past races into it.
class HandicapFixture : public TrackDbFixture {
 protected:
  // Empty optionals are stored as SQL null. The comment defaults to Evenly, so a run counts as
  // clean unless a test gives a trouble comment or nullopt.
  struct Run {
    std::int64_t race;
    int post;
    std::optional<int> firstTurn;
    std::optional<int> finish;
    std::optional<double> time;
    std::optional<std::string> comment = std::string("Evenly");
  };

  std::int64_t addDog(std::string name, std::string kennel = {}) {
    DogDetails details;
    // An empty kennel leaves kennelID unset rather than looking one up.
    if (!kennel.empty()) details.kennelID = GetKennelID(*db_, kennel);
    return GetDogID(*db_, port_, name, details);
  }

  void addRun(std::int64_t dog, const Run& run) {
    // Empty optionals become a null Value, and int is widened to 64 bits so it binds as an
    // integer.
    const auto opt = [](const auto& v) -> Value {
      if (!v) return Value();
      using T = std::decay_t<decltype(*v)>;
      if constexpr (std::is_same_v<T, int>)
        return Value(std::int64_t(*v));
      else
        return Value(*v);
    };
    sql().execute(
        "INSERT INTO DogRaceHistory (RaceID, DogID, PostPosition, FirstTurnPosition, "
        "FinishPosition, FinishTime, Comments) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {Value(run.race), Value(dog), Value(std::int64_t(run.post)), opt(run.firstTurn),
         opt(run.finish), opt(run.time), opt(run.comment)});
  }

  // A session on the same database file (its own connection), with the scratch folder as the
  // application home.
  Session& session(Track track = kDerbyLane) {
    // Built on first use and reused for the rest of the test. Later calls only switch the selected
    // track.
    if (!session_) {
      session_ =
          std::make_unique<Session>(AppPaths(folder_.path()), port_, CalendarDate{2008, 3, 5});
      session_->db = TrackDatabase::open(file_);
    }
    session_->selectTrack(track);
    return *session_;
  }

  static std::string fixture(const std::string& name) {
    // Read as binary, so the page's bytes and line endings reach the parser unchanged. A file that
    // cannot be opened yields an empty string.
    std::ifstream in(std::string(KORVANE_FIXTURES_DIR) + "/entries/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::unique_ptr<Session> session_;
};

}  // namespace korvane::testing
