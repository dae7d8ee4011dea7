/*
 * Checks how the program's home folder and its shared-files folder are chosen. chooseHome is
 * driven by a table of HomeFacts. Each row starts from one of two base setups, installed() or
 * buildFolder(), is adjusted by with(), and is compared field by field against the expected home,
 * source and shared folder. locateHome is then run against real scratch folders, with
 * EnvironmentGuard setting KORVANE_HOME, XDG_DATA_HOME and HOME for one test and restoring them
 * when the guard is destroyed. Taken together, the rows expect this order: a given option first,
 * then KORVANE_HOME, then a writable program folder laid out as a home, then the user data folder.
 */
#include "core/base/HomeLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "support/CaseName.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// One row of the table: the facts handed to chooseHome and the three fields the returned
// HomeLocation must carry; name only labels the test.
struct HomeCase {
  const char* name;
  HomeFacts facts;
  std::filesystem::path home;
  HomeSource source;
  std::filesystem::path sharedFiles;
};

// Names the case in the test listing, in place of its bytes.
void PrintTo(const HomeCase& c, std::ostream* os) {
  *os << c.name;
}

// An installed program in /opt/k/bin for a person whose home is /home/ann.
HomeFacts installed() {
  // Only these three fields are set. Rows built on this setup expect the home in kUserData and the
  // shared files in kShared unless their change says otherwise.
  HomeFacts facts;
  facts.executableDir = "/opt/k/bin";
  facts.sharedFolderHoldsHome = true;
  facts.userHome = "/home/ann";
  return facts;
}

// The build's folder of binaries, laid out as a home and writable.
HomeFacts buildFolder() {
  // Starts from installed(), so userHome and executableDir stay the same. With
  // sharedFolderHoldsHome off, the rows expect the shared files in the program folder itself, as
  // the "no shared files anywhere" row also shows.
  HomeFacts facts = installed();
  facts.executableDirWritable = true;
  facts.executableDirHoldsHome = true;
  facts.sharedFolderHoldsHome = false;
  return facts;
}

// The facts are taken by value, so the base setup is copied, the lambda edits that copy, and the
// edited copy is returned; each row then states only what differs from its base.
template <typename Change>
HomeFacts with(HomeFacts facts, Change change) {
  change(facts);
  return facts;
}

// kUserData is HOME followed by .local/share/korvane, expected whenever XDG_DATA_HOME is unset or
// relative. kShared lies under share, beside the bin folder.
const std::filesystem::path kUserData = "/home/ann/.local/share/korvane";
const std::filesystem::path kShared = "/opt/k/share/korvane";

// A given home on an installed program still takes kShared, because sharedFolderHoldsHome is true.
// Clearing userHome leaves no data folder, so the home falls back to the program folder even
// though that folder is neither writable nor laid out as a home.
const HomeCase kCases[] = {
    {"home option wins over everything",
     with(buildFolder(),
          [](HomeFacts& f) {
            // Both a given option and an environment value are set, and the option must win.
            f.option = "/tmp/opt";
            f.environment = "/tmp/env";
          }),
     "/tmp/opt", HomeSource::Given, "/opt/k/bin"},
    {"KORVANE_HOME without option", with(buildFolder(), [](HomeFacts& f) { f.environment = "/e"; }),
     "/e", HomeSource::Given, "/opt/k/bin"},
    {"given home of an installed program takes the shared files",
     with(installed(), [](HomeFacts& f) { f.option = "/tmp/opt"; }), "/tmp/opt", HomeSource::Given,
     kShared},
    {"writable program folder with the layout", buildFolder(), "/opt/k/bin",
     HomeSource::ProgramFolder, "/opt/k/bin"},
    {"read-only program folder with the layout",
     with(buildFolder(), [](HomeFacts& f) { f.executableDirWritable = false; }), kUserData,
     HomeSource::UserData, "/opt/k/bin"},
    {"writable program folder without the layout",
     with(installed(), [](HomeFacts& f) { f.executableDirWritable = true; }), kUserData,
     HomeSource::UserData, kShared},
    {"read-only program folder without the layout", installed(), kUserData, HomeSource::UserData,
     kShared},
    {"XDG_DATA_HOME set", with(installed(), [](HomeFacts& f) { f.xdgDataHome = "/data/ann"; }),
     "/data/ann/korvane", HomeSource::UserData, kShared},
    {"XDG_DATA_HOME relative is ignored",
     with(installed(), [](HomeFacts& f) { f.xdgDataHome = "data/ann"; }), kUserData,
     HomeSource::UserData, kShared},
    {"no data folder known keeps the program folder",
     with(installed(), [](HomeFacts& f) { f.userHome.clear(); }), "/opt/k/bin",
     HomeSource::ProgramFolder, kShared},
    {"no shared files anywhere",
     with(installed(), [](HomeFacts& f) { f.sharedFolderHoldsHome = false; }), kUserData,
     HomeSource::UserData, "/opt/k/bin"},
};

class ChooseHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(ChooseHome, FollowsTheOrderOfChoice) {
  const HomeLocation where = chooseHome(GetParam().facts);
  EXPECT_EQ(where.home, GetParam().home);
  EXPECT_EQ(where.source, GetParam().source);
  EXPECT_EQ(where.sharedFiles, GetParam().sharedFiles);
}

// caseName turns each row's name into the parameter name that gtest shows, so the row names must
// stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, ChooseHome, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return caseName(info.param.name); });

// A relative option is expected to be joined to the current folder, so the expectation is computed
// from current_path at run time.
TEST(ChooseHome, RelativeGivenHomeIsTakenFromTheCurrentFolder) {
  const HomeLocation where = chooseHome(with(installed(), [](HomeFacts& f) { f.option = "rel"; }));
  EXPECT_EQ(where.home, std::filesystem::current_path() / "rel");
}

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
 public:
  // Only the first call for a name records the value it had before the guard touched it, so
  // repeated sets on one name still restore the original. A null value unsets the variable, and
  // nullopt in saved_ means the variable was unset at first.
  void set(const std::string& name, const char* value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }
  // The saved values are replayed through set. Every name is already in saved_, so set records
  // nothing new while the map is being walked.
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) set(name, value ? value->c_str() : nullptr);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// With only HOME set, the home is expected under HOME's .local/share and the shared files in
// usr/share/korvane. Setting XDG_DATA_HOME, and then KORVANE_HOME, must each take over from what
// came before.
TEST(LocateHome, InstalledTreeGivesTheDataFolderAndItsSharedFiles) {
  ScratchFolder root;
  std::filesystem::create_directories(root / "usr/bin");
  std::filesystem::create_directories(root / "usr/share/korvane/Data");
  std::filesystem::create_directories(root / "usr/share/korvane/Settings");
  EnvironmentGuard env;
  env.set("KORVANE_HOME", nullptr);
  env.set("XDG_DATA_HOME", nullptr);
  env.set("HOME", (root / "ann").c_str());

  const HomeLocation where = locateHome(std::nullopt, root / "usr/bin");
  EXPECT_EQ(where.home, root / "ann/.local/share/korvane");
  EXPECT_EQ(where.source, HomeSource::UserData);
  EXPECT_EQ(where.sharedFiles, root / "usr/share/korvane");

  env.set("XDG_DATA_HOME", (root / "xdg").c_str());
  EXPECT_EQ(locateHome(std::nullopt, root / "usr/bin").home, root / "xdg/korvane");
  env.set("KORVANE_HOME", (root / "env").c_str());
  EXPECT_EQ(locateHome(std::nullopt, root / "usr/bin").home, root / "env");
}

// Only KORVANE_HOME is cleared, since a given home would win over the program folder. A folder
// holding Data and Settings is expected to be its own home and its own source of shared files.
TEST(LocateHome, BuildFolderLaidOutAsAHomeIsItsOwnHome) {
  ScratchFolder bin;
  std::filesystem::create_directories(bin / "Data");
  std::filesystem::create_directories(bin / "Settings");
  EnvironmentGuard env;
  env.set("KORVANE_HOME", nullptr);

  const HomeLocation where = locateHome(std::nullopt, bin.path());
  EXPECT_EQ(where.home, bin.path());
  EXPECT_EQ(where.source, HomeSource::ProgramFolder);
  EXPECT_EQ(where.sharedFiles, bin.path());
}

}  // namespace
}  // namespace korvane::testing
