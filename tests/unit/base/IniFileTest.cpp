/*
 * Checks ReadIni, ReadIniWhole and WriteIni against small files written into scratch folders.
 * Reading is expected to match section and key names in any case, take the first match, strip only
 * paired quotes, cut values to 31 characters, and give empty text for anything missing. Writing is
 * expected to change one line in place or add it at the end of its section, upper-case the key
 * name it writes, and keep the other lines, the line ends, the permissions and any link. When the
 * folder is absent, WriteIni must report false and create nothing.
 */
#include "core/base/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScratchFolder.h"

namespace korvane {
namespace {

using testing::ScratchFolder;

// Forty characters, longer than the 31 that ReadIni is expected to return, so one text shows both
// the cut and ReadIniWhole's full read.
constexpr std::string_view kForty = "0123456789012345678901234567890123456789";

// Builds the same file with either line end, so one table of cases checks both. The file holds a
// commented-out TAKEOUT in [Handicap], an unpaired quote, an empty value and a blank line before
// [Other].
std::string sample(std::string_view lineEnd) {
  std::string text;
  for (std::string_view line :
       {"; settings of one track", "[Handicap]", "NumberOfRaces = 12",
        "LongValue=0123456789012345678901234567890123456789", "Quoted=\"  kept blanks  \"",
        "Single='abc'", "Empty=", ";TAKEOUT=16", "Mixed=\"abc'", "", "[Other]", "TAKEOUT=20"}) {
    text += std::string(line) + std::string(lineEnd);
  }
  return text;
}

struct ReadCase {
  const char* section;
  const char* key;
  const char* expected;
};

TEST(ReadIniTest, FindsValuesWhateverTheLineEnds) {
  // An empty expected text stands both for an empty value and for a missing section or key, so
  // these rows cannot tell the two apart.
  const ReadCase cases[] = {
      {"Handicap", "NumberOfRaces", "12"},
      {"HANDICAP", "numberofraces", "12"},  // names match without regard to case
      {"handicap", "NUMBEROFRACES", "12"},
      {"Handicap", "LongValue", "0123456789012345678901234567890"},  // first 31 characters
      {"Handicap", "Quoted", "  kept blanks  "},
      {"Handicap", "Single", "abc"},
      {"Handicap", "Mixed", "\"abc'"},  // quotes come off only in pairs
      {"Handicap", "Empty", ""},
      {"Handicap", "TAKEOUT", ""},  // only in a comment here, and in another section
      {"Handicap", "Missing", ""},
      {"Missing", "NumberOfRaces", ""},
      {"Other", "takeout", "20"},
  };
  // A fresh ScratchFolder is made for each line end, so the second pass never reads the file
  // written by the first.
  for (std::string_view lineEnd : {"\n", "\r\n"}) {
    ScratchFolder folder;
    const auto file = folder.write("handicap0.ini", sample(lineEnd));
    for (const ReadCase& c : cases) {
      EXPECT_EQ(ReadIni(c.section, c.key, file), c.expected)
          << c.section << "/" << c.key << (lineEnd.size() == 2 ? " CR LF" : " LF");
    }
  }
}

TEST(ReadIniTest, MissingFileOrFolderReadsEmpty) {
  ScratchFolder folder;
  EXPECT_EQ(ReadIni("HANDICAP", "TAKEOUT", folder / "none.ini"), "");
  EXPECT_EQ(ReadIni("HANDICAP", "TAKEOUT", folder / "no" / "none.ini"), "");
  // Passing the folder itself in place of a file must also read as empty.
  EXPECT_EQ(ReadIni("HANDICAP", "TAKEOUT", folder.path()), "");  // a folder, not a file
}

TEST(ReadIniTest, FirstOccurrenceWins) {
  ScratchFolder folder;
  // K and k both lie in [S], and [s] repeats the section. The value 1 shows that the first
  // matching line wins over later keys and over later sections with the same name.
  const auto file = folder.write("a.ini", "[S]\nK=1\nk=2\n[s]\nK=3\n");
  EXPECT_EQ(ReadIni("S", "K", file), "1");
}

TEST(WriteIniTest, ReplacesAKeyOfAnyCaseInPlaceAndKeepsEveryOtherLine) {
  ScratchFolder folder;
  const auto file = folder.write("h.ini",
                                 "; top comment\n"
                                 "[HANDICAP]\n"
                                 "SpeedWeight5 = 10\n"
                                 "takeout=16\n"
                                 "; a note\n"
                                 "\n"
                                 "[OTHER]\n"
                                 "TAKEOUT=20\n");
  // Section and key are given in a different case from the file. Only the matching line changes,
  // and its name comes back upper-cased, while SpeedWeight5 = 10 and the comments keep their
  // spelling and spacing.
  ASSERT_TRUE(WriteIni("handicap", "TakeOut", "17", file));
  EXPECT_EQ(folder.read("h.ini"),
            "; top comment\n"
            "[HANDICAP]\n"
            "SpeedWeight5 = 10\n"
            "TAKEOUT=17\n"
            "; a note\n"
            "\n"
            "[OTHER]\n"
            "TAKEOUT=20\n");
  EXPECT_EQ(ReadIni("HANDICAP", "takeout", file), "17");
  // TAKEOUT in [OTHER] is untouched, so the search keeps to its own section.
  EXPECT_EQ(ReadIni("OTHER", "TAKEOUT", file), "20");
}

TEST(WriteIniTest, AddsAMissingKeyAtTheEndOfItsSection) {
  ScratchFolder folder;
  const auto file = folder.write("h.ini", "[HANDICAP]\nA=1\n\n[OTHER]\nB=2");
  // The new key goes after A=1 but before the blank line that ends [HANDICAP].
  ASSERT_TRUE(WriteIni("HANDICAP", "numberofraces", "7", file));
  // The last line of [OTHER] has no line end, so one is added before C=3 and another after it.
  ASSERT_TRUE(WriteIni("OTHER", "c", "3", file));  // after a last line without line end
  EXPECT_EQ(folder.read("h.ini"), "[HANDICAP]\nA=1\nNUMBEROFRACES=7\n\n[OTHER]\nB=2\nC=3\n");
}

TEST(WriteIniTest, CreatesTheFileAndTheSection) {
  ScratchFolder folder;
  // The file does not exist yet: WriteIni creates it with the section header, and the next call
  // appends a new section after the first.
  ASSERT_TRUE(WriteIni("HANDICAP", "TroubleWeight5", "3", folder / "new.ini"));
  EXPECT_EQ(folder.read("new.ini"), "[HANDICAP]\nTROUBLEWEIGHT5=3\n");

  ASSERT_TRUE(WriteIni("SETTINGS", "Mousex", "340", folder / "new.ini"));
  EXPECT_EQ(folder.read("new.ini"), "[HANDICAP]\nTROUBLEWEIGHT5=3\n[SETTINGS]\nMOUSEX=340\n");
  EXPECT_EQ(ReadIni("settings", "mousex", folder / "new.ini"), "340");
}

TEST(WriteIniTest, KeepsTheFilesCrLfLineEnds) {
  ScratchFolder folder;
  const auto file = folder.write("h.ini", "[HANDICAP]\r\nA=1\r\n");
  ASSERT_TRUE(WriteIni("HANDICAP", "B", "2", file));
  ASSERT_TRUE(WriteIni("NEW", "C", "3", file));
  ASSERT_TRUE(WriteIni("HANDICAP", "a", "4", file));
  // The file's CR LF is used for every added line, for the new section header and for the replaced
  // line.
  EXPECT_EQ(folder.read("h.ini"), "[HANDICAP]\r\nA=4\r\nB=2\r\n[NEW]\r\nC=3\r\n");
}

TEST(WriteIniTest, ALongValueIsStoredWholeAndReadBackCut) {
  ScratchFolder folder;
  const auto file = folder / "h.ini";
  ASSERT_TRUE(WriteIni("HANDICAP", "LONG", kForty, file));
  // The stored line keeps all forty characters; the cut happens only when ReadIni reads the value
  // back.
  EXPECT_EQ(folder.read("h.ini"), "[HANDICAP]\nLONG=" + std::string(kForty) + "\n");
  EXPECT_EQ(ReadIni("HANDICAP", "long", file), kForty.substr(0, 31));
  EXPECT_EQ(ReadIniWhole("HANDICAP", "long", file), kForty);
}

TEST(WriteIniTest, LineBreaksInAValueCannotAddLines) {
  ScratchFolder folder;
  const auto file = folder / "h.ini";
  ASSERT_TRUE(WriteIni("HANDICAP", "NUMBEROFRACES", "5\n[X]\r\nTAKEOUT=1", file));
  // Each CR and each LF in the value becomes one space, so the CR LF gives two spaces and the
  // value stays on one line. [X] never becomes a section, and TAKEOUT reads as empty.
  EXPECT_EQ(folder.read("h.ini"), "[HANDICAP]\nNUMBEROFRACES=5 [X]  TAKEOUT=1\n");
  EXPECT_EQ(ReadIni("HANDICAP", "TAKEOUT", file), "");
}

TEST(WriteIniTest, FailsWithoutTouchingAnythingWhenTheFolderIsMissing) {
  ScratchFolder folder;
  EXPECT_FALSE(WriteIni("HANDICAP", "A", "1", folder / "absent" / "h.ini"));
  // An empty scratch folder shows that no temporary or partial file was left behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(WriteIniTest, LeavesNoTemporaryFileAndKeepsPermissions) {
  ScratchFolder folder;
  const auto file = folder.write("h.ini", "[HANDICAP]\nA=1\n");
  using std::filesystem::perms;
  // The permissions are narrowed before the write. Afterwards the folder must hold only h.ini with
  // the same bits, so any temporary file is gone and the replaced file keeps its mode.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
  ASSERT_TRUE(WriteIni("HANDICAP", "A", "2", file));

  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  // Masking with perms::all drops the set-id and sticky bits, so only the nine permission bits are
  // compared.
  EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all,
            perms::owner_read | perms::owner_write);
  EXPECT_EQ(ReadIni("HANDICAP", "A", file), "2");
}

TEST(WriteIniTest, WritesThroughALinkToTheFileItNames) {
  ScratchFolder folder;
  const auto real = folder.write("real.ini", "[HANDICAP]\nA=1\n");
  const auto link = folder / "link.ini";
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(WriteIni("HANDICAP", "A", "2", link));
  // The link must still be a link after the write, and real.ini must hold the new text, so the
  // write reaches the file the link names instead of replacing the link.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder.read("real.ini"), "[HANDICAP]\nA=2\n");
}

}  // namespace
}  // namespace korvane
