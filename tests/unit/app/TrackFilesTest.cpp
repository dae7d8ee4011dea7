#include "core/app/TrackFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/app/PrepareHome.h"
#include "core/base/AppPaths.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

TEST(TrackFiles, InitCreatesFromTemplatesAndNeverOverwrites) {
  ScratchFolder folder;
  AppPaths paths(folder.path());
  prepareHome(paths, folder / "no-install");
  EXPECT_TRUE(std::filesystem::exists(paths.templateDatabase()));
  EXPECT_THROW(initTrackFiles(paths, Track(1)), std::runtime_error) << "generic.ini is missing";
  EXPECT_FALSE(std::filesystem::exists(paths.handicapFile(Track(1))));

  std::ofstream(paths.handicapTemplate()) << "[HANDICAP]\nTAKEOUT=18\n";
  EXPECT_EQ(initTrackFiles(paths, Track(1)).size(), 1u)
      << "the database was made before the failure";
  std::ofstream(paths.handicapFile(Track(1))) << "[HANDICAP]\nTAKEOUT=20\n";
  EXPECT_TRUE(initTrackFiles(paths, Track(1)).empty());
  EXPECT_EQ(folder.read("Settings/handicap1.ini"), "[HANDICAP]\nTAKEOUT=20\n");
}

}  // namespace
}  // namespace korvane::testing
