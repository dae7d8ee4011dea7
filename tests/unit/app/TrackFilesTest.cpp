/*
 * Checks initTrackFiles against a scratch home set up by prepareHome. It covers four behaviours:
 * making a track's database and handicap file from templates, throwing when a template is missing
 * or damaged, leaving existing files alone, and moving aside a backup or compacted copy found
 * without its database. Each test builds its own ScratchFolder and AppPaths and calls prepareHome
 * with a second path under the scratch folder. It then writes only the template or track files its
 * case needs before calling initTrackFiles.
 */
#include "core/app/TrackFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/app/PrepareHome.h"
#include "core/base/AppPaths.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

TEST(TrackFiles, InitCreatesFromTemplatesAndNeverOverwrites) {
  ScratchFolder folder;
  AppPaths paths(folder.path());
  // prepareHome must run first: the test relies on it to place the template database, but it
  // leaves the handicap template for the test to write.
  prepareHome(paths, folder / "no-install");
  EXPECT_TRUE(std::filesystem::exists(paths.templateDatabase()));
  // With no handicap template the call throws, and no handicap file is left behind for a later
  // call to mistake for the user's.
  EXPECT_THROW(initTrackFiles(paths, Track(1)), std::runtime_error) << "generic.ini is missing";
  EXPECT_FALSE(std::filesystem::exists(paths.handicapFile(Track(1))));

  std::ofstream(paths.handicapTemplate()) << "[HANDICAP]\nTAKEOUT=18\n";
  // Exactly one file is reported because the database already stands from the failed call, so only
  // the handicap file is new.
  EXPECT_EQ(initTrackFiles(paths, Track(1)).created.size(), 1u)
      << "the database was made before the failure";
  // The handicap file now says 20 while the template says 18, so reading it back shows whether a
  // third call overwrote it.
  std::ofstream(paths.handicapFile(Track(1))) << "[HANDICAP]\nTAKEOUT=20\n";
  EXPECT_TRUE(initTrackFiles(paths, Track(1)).created.empty());
  EXPECT_EQ(folder.read("Settings/handicap1.ini"), "[HANDICAP]\nTAKEOUT=20\n");
}

// A damaged database template is refused by name before anything is copied from it.
TEST(TrackFiles, InitRefusesADamagedTemplate) {
  // Each case damages the template database in a different way: emptied, filled with 4096 repeated
  // bytes, truncated to half, or with 4096 bytes overwritten from its middle.
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  } cases[] = {
      {"empty", [](const auto& file) { std::ofstream(file, std::ios::trunc); }},
      {"random bytes",
       [](const auto& file) { std::ofstream(file, std::ios::trunc) << std::string(4096, '\x5A'); }},
      {"cut to its first half",
       [](const auto& file) {
         // Halving relies on prepareHome having placed a non-empty template.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       }},
      {"a page overwritten",
       [](const auto& file) {
         // Opening with in and out together keeps the existing bytes; an output-only stream would
         // truncate the file and repeat the empty case.
         std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
         out.seekp(std::streamoff(std::filesystem::file_size(file) / 2));
         out << std::string(4096, '\xFF');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case keeps a database made in one case from hiding a failure in the next.
    ScratchFolder folder;
    AppPaths paths(folder.path());
    prepareHome(paths, folder / "no-install");
    // The handicap template is written so that the damaged database is the only input that can
    // fail.
    std::ofstream(paths.handicapTemplate()) << "[HANDICAP]\n";
    c.damage(paths.templateDatabase());
    try {
      initTrackFiles(paths, Track(1));
      // Reaching this line means initTrackFiles returned without throwing.
      ADD_FAILURE() << "a database was made";
    } catch (const std::runtime_error& e) {
      // The message must contain the template's full path followed by " is damaged".
      EXPECT_NE(std::string(e.what()).find(paths.templateDatabase().string() + " is damaged"),
                std::string::npos)
          << e.what();
    }
    // No track database may be left behind after the refusal.
    EXPECT_FALSE(std::filesystem::exists(paths.trackDatabase(Track(1))));
  }
}

// What stands without its database (the repair found nothing whole in it) is moved aside before
// a new database is made: the next exit would otherwise overwrite it.
TEST(TrackFiles, ABackupOrCopyWithoutItsDatabaseIsKeptAside) {
  ScratchFolder folder;
  AppPaths paths(folder.path());
  prepareHome(paths, folder / "no-install");
  std::ofstream(paths.handicapTemplate()) << "[HANDICAP]\n";
  // "3.bak" stands without "3.mdb", and the name "3.old.bak" is already taken, so the backup
  // cannot go to the first aside name.
  folder.write("Data/Korvane Track 3.bak", "a damaged backup");
  folder.write("Data/Korvane Track 3.old.bak", "kept before");
  // For Track 3, trackBase with suffix "2.mdb" gives this name, the compacted copy that is also
  // orphaned.
  folder.write("Data/Korvane Track 32.mdb", "half a compacted copy");

  const MadeTrackFiles made = initTrackFiles(paths, Track(3));
  ASSERT_EQ(made.keptAside.size(), 2u);
  // With ".old.bak" taken, the backup goes to ".old2.bak", and the earlier aside file keeps its
  // text.
  EXPECT_EQ(made.keptAside[0].to, paths.trackBase(Track(3), ".old2.bak"));
  EXPECT_EQ(made.keptAside[1].to, paths.trackBase(Track(3), "2.old.mdb"));
  EXPECT_EQ(folder.read("Data/Korvane Track 3.old2.bak"), "a damaged backup");
  EXPECT_EQ(folder.read("Data/Korvane Track 3.old.bak"), "kept before");
  EXPECT_EQ(folder.read("Data/Korvane Track 32.old.mdb"), "half a compacted copy");
  // The backup's own name is left free once it has been moved.
  EXPECT_FALSE(std::filesystem::exists(paths.trackBackup(Track(3))));
  // The new database is a byte copy of the template.
  EXPECT_EQ(folder.read("Data/Korvane Track 3.mdb"), folder.read("Data/Generic.mdb"));

  // With its database there, nothing beside it is moved.
  folder.write("Data/Korvane Track 3.bak", "the backup");
  // Once "3.mdb" exists, a backup beside it counts as belonging to it and is not moved.
  EXPECT_TRUE(initTrackFiles(paths, Track(3)).keptAside.empty());
  EXPECT_EQ(folder.read("Data/Korvane Track 3.bak"), "the backup");
}

}  // namespace
}  // namespace korvane::testing
