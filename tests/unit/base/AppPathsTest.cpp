#include "core/base/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvane::testing {
namespace {

TEST(AppPaths, HomeFollowsOptionThenEnvironmentThenProgramFolder) {
  ::setenv("KORVANE_HOME", "/tmp/from-env", 1);
  EXPECT_EQ(AppPaths::resolve(std::filesystem::path("/tmp/opt"), "/exe").home(), "/tmp/opt");
  EXPECT_EQ(AppPaths::resolve(std::nullopt, "/exe").home(), "/tmp/from-env");
  ::unsetenv("KORVANE_HOME");
  EXPECT_EQ(AppPaths::resolve(std::nullopt, "/exe").home(), "/exe");
  const AppPaths p("/h");
  EXPECT_EQ(p.trackDatabase(Track(3)), "/h/Data/Korvane Track 3.mdb");
  EXPECT_EQ(p.compactTarget(Track(3)), "/h/Data/Korvane Track 32.mdb");
  EXPECT_EQ(p.handicapFile(Track(3)), "/h/Settings/handicap3.ini");
}

}  // namespace
}  // namespace korvane::testing
