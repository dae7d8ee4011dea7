/*
 * Checks that AppPaths builds each track's database, compaction target and handicap file paths
 * under the home folder it is given.
 */
#include "core/base/AppPaths.h"

#include <gtest/gtest.h>

namespace korvane::testing {
namespace {

TEST(AppPaths, FilesLieInTheirFoldersOfTheHome) {
  const AppPaths p("/h");
  EXPECT_EQ(p.trackDatabase(Track(3)), "/h/Data/Korvane Track 3.mdb");
  EXPECT_EQ(p.compactTarget(Track(3)), "/h/Data/Korvane Track 32.mdb");
  EXPECT_EQ(p.handicapFile(Track(3)), "/h/Settings/handicap3.ini");
}

}  // namespace
}  // namespace korvane::testing
