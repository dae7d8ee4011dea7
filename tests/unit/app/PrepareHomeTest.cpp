/*
 * Tests prepareHome, which fills a person's home folder from the installed shared folder and
 * returns the paths it wrote. A new home is created and receives every shared file. A file the
 * person already has is left as it is. On a later call, only a help page that changed in the
 * shared folder is written again, while a picture the person replaced stays theirs.
 */
#include "core/app/PrepareHome.h"

#include <gtest/gtest.h>

#include "core/base/AppPaths.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {
namespace {

// An installed program's shared files, as the package lays them out: settings.ini at the top.
void writeSharedFiles(const ScratchFolder& folder) {
  // The subfolders are made first, so each write below has a folder to land in.
  for (const char* sub : {"share/Data", "share/Settings", "share/help", "share/Pictures"})
    std::filesystem::create_directories(folder / sub);
  folder.write("share/Data/Generic.mdb", "template");
  folder.write("share/Settings/generic.ini", "[HANDICAP]\nTAKEOUT=18\n");
  folder.write("share/settings.ini", "[HOSTS]\n");
  folder.write("share/help/About.htm", "<title>About</title>");
  folder.write("share/Pictures/1.JPG", "jpeg");
}

TEST(PrepareHome, NewHomeIsMadeAndFilledFromTheSharedFiles) {
  ScratchFolder folder;
  writeSharedFiles(folder);
  // The home is a nested path that does not exist yet, so prepareHome must create it.
  const AppPaths paths(folder / "ann/.local/share/korvane");

  // One returned path for each of the five shared files.
  EXPECT_EQ(prepareHome(paths, folder / "share").size(), 5u);

  for (const char* file : {"Data/Generic.mdb", "Settings/generic.ini", "settings.ini",
                           "help/About.htm", "Pictures/1.JPG"})
    EXPECT_EQ(folder.read("ann/.local/share/korvane/" + std::string(file)),
              folder.read("share/" + std::string(file)))
        << file;
  // The picks folder is made even though the shared folder has nothing for it.
  EXPECT_TRUE(std::filesystem::is_directory(paths.picksFolder()));
}

TEST(PrepareHome, FilesThePersonHasAreKept) {
  ScratchFolder folder;
  writeSharedFiles(folder);
  const AppPaths paths(folder / "home");
  std::filesystem::create_directories(folder / "home");
  // The person's settings differ from the shared ones, so a copy over them would show.
  folder.write("home/settings.ini", "[HOSTS]\nTRACK0=http://mine\n");

  prepareHome(paths, folder / "share");

  EXPECT_EQ(folder.read("home/settings.ini"), "[HOSTS]\nTRACK0=http://mine\n");
}

TEST(PrepareHome, HelpPagesFollowAnUpgradeWhilePicturesStayThePersons) {
  ScratchFolder folder;
  writeSharedFiles(folder);
  const AppPaths paths(folder / "home");
  // The first call fills the home; the shared help page and the home picture then change
  // separately.
  prepareHome(paths, folder / "share");
  folder.write("share/help/About.htm", "<title>About</title> version 1.2");
  folder.write("home/Pictures/1.JPG", "my own post picture");

  // Only the changed help page is written again: the picture differs from the shared one but is
  // not overwritten, and unchanged files are not listed.
  EXPECT_EQ(prepareHome(paths, folder / "share"),
            std::vector<std::filesystem::path>{paths.helpFolder() / "About.htm"});

  EXPECT_EQ(folder.read("home/help/About.htm"), "<title>About</title> version 1.2");
  EXPECT_EQ(folder.read("home/Pictures/1.JPG"), "my own post picture");
}

}  // namespace
}  // namespace korvane::testing
