/*
 * Tests the conversion helpers: month numbers to abbreviations and names back to numbers, the
 * weekday of a month-first date, cutting the pre-formatted block out of a page, MaxOf and MinOf
 * across number and text types, and WriteToFile. For WriteToFile they cover CR LF line endings,
 * create versus append, names kept inside the given folder, and a NumberedError that carries the
 * system error number when a write fails.
 */
#include "core/db/Conversions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/NumberedError.h"
#include "support/ScratchFolder.h"

namespace korvane {
namespace {

using testing::ScratchFolder;

// True only when MaxOf(a, b) compiles for those types, so static_assert can check which mixes of
// types are refused.
template <typename A, typename B>
concept HasMaxOf = requires(A a, B b) {
  MaxOf(a, b);
};

TEST(MonthAbbrevTest, TakesOneOrTwoDigitMonthsOnly) {
  const char* const abbrevs[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int month = 1; month <= 12; ++month) {
    const std::string expected = abbrevs[month - 1];
    EXPECT_EQ(MonthAbbrev(std::to_string(month)), expected) << month;
    // Builds "01" to "09" for the first nine months and "10" to "12" for the rest.
    const std::string twoDigits = (month < 10 ? "0" : "") + std::to_string(month);
    EXPECT_EQ(MonthAbbrev(twoDigits), expected) << twoDigits;
  }
  // Anything but a bare one- or two-digit month from 1 to 12 gives an empty string: out-of-range
  // values, padding blanks, a third digit, a sign or a name.
  for (const char* other : {"13", "0", "00", "", " 3", "3 ", "003", "Mar", "+3"}) {
    EXPECT_EQ(MonthAbbrev(other), "") << '"' << other << '"';
  }
}

// Matching is exact: wrong case, "Sept" or a trailing blank all give an empty string.
TEST(MonthNumberTest, ExactCaseSensitiveNamesAndAbbreviations) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Jan", "1"},       {"January", "1"}, {"Feb", "2"},       {"February", "2"},
      {"Mar", "3"},       {"March", "3"},   {"Apr", "4"},       {"April", "4"},
      {"May", "5"},       {"Jun", "6"},     {"June", "6"},      {"Jul", "7"},
      {"July", "7"},      {"Aug", "8"},     {"August", "8"},    {"Sep", "9"},
      {"September", "9"}, {"Oct", "10"},    {"October", "10"},  {"Nov", "11"},
      {"November", "11"}, {"Dec", "12"},    {"December", "12"}, {"MAR", ""},
      {"mar", ""},        {"Sept", ""},     {"Mar ", ""},       {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MonthNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(GetWeekdayNameTest, ReadsMonthFirstWithEitherSeparator) {
  // March 5, 2008 was a Wednesday. Slashes, dashes and leading zeros all read as the same date.
  EXPECT_EQ(GetWeekdayName("3/5/2008"), "Wednesday");
  EXPECT_EQ(GetWeekdayName("3-5-2008"), "Wednesday");
  EXPECT_EQ(GetWeekdayName("03-05-2008"), "Wednesday");
  EXPECT_EQ(GetWeekdayName("3/7/2008"), "Friday");
  EXPECT_EQ(GetWeekdayName("5/3/2008"), "Saturday");  // month first, not day first
  EXPECT_EQ(GetWeekdayName("2/29/2008"), "Friday");
  // 2007 was not a leap year, so a date that does not exist gives an empty string rather than
  // rolling over into March.
  EXPECT_EQ(GetWeekdayName("2/29/2007"), "");
  EXPECT_EQ(GetWeekdayName("not a date"), "");
}

TEST(ExtractPreTextTest, CutsThePreformattedPart) {
  // The first case shows that underscores are dropped as well as the outer blanks, so "  RACE_1 __
  // " becomes "RACE1".
  const struct {
    const char* page;
    const char* expected;
  } cases[] = {
      {"<html><pre>  RACE_1 __ </pre></html>", "RACE1"},
      // Two blocks: from the first opening tag to the last closing one, tags between kept.
      {"a<pre>one</pre>b<pre>two</pre>c", "one</pre>b<pre>two"},
      // No closing tag: nothing is cut at the end.
      {"<pre> open to the end ", "open to the end"},
      // No opening tag: from the fifth character on.
      {"abcdefgh</pre>tail", "efgh"},
      {"abc", ""},
      {"", ""},
      // Only blanks are trimmed; line breaks stay.
      {"<pre>\r\nline\r\n</pre>", "\r\nline\r\n"},
      // Tags in any case and with attributes, as a browser reads them; a longer name is none.
      {"<PRE>x</PRE>", "x"},
      {"<pre class=\"chart\">x</pre >", "x"},
      {"<prefix>abcd", "fix>abcd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractPreText(c.page), c.expected) << '"' << c.page << '"';
  }
}

TEST(MaxOfMinOfTest, NumbersByValueTextsByCharacterCodesTiesGiveB) {
  EXPECT_EQ(MaxOf(9, 10), 10);
  EXPECT_EQ(MinOf(9, 10), 9);
  EXPECT_EQ(MaxOf(2.5, -1.0), 2.5);
  EXPECT_EQ(MaxOf(int16_t{3}, 2.5), 3.0);
  EXPECT_EQ(MinOf(int16_t{3}, 2.5), 2.5);
  // Mixing signed integers with doubles, or int with long, compiles.
  static_assert(HasMaxOf<int16_t, double> && HasMaxOf<int, long> && HasMaxOf<unsigned, double>);
  static_assert(!HasMaxOf<int, unsigned>);  // -1 would compare as a huge value

  // Texts compare character by character, and '9' sorts after '1', so "9" is the larger text.
  EXPECT_EQ(MaxOf("9", "10"), "9");
  EXPECT_EQ(MinOf("9", "10"), "10");
  // 'a' has code 97 and 'B' code 66, so lower case wins.
  EXPECT_EQ(MaxOf(std::string("a"), std::string("B")), "a");
  EXPECT_EQ(MaxOf(std::string("\xBD"), std::string("z")), "\xBD");  // bytes above 127 sort high

  // On a tie the second value comes back.
  EXPECT_TRUE(std::signbit(MaxOf(0.0, -0.0)));
  // 0.0 and −0.0 compare equal, so both functions hand back their second argument, which here is
  // −0.0.
  EXPECT_TRUE(std::signbit(MinOf(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MaxOf(-0.0, 0.0)));
}

TEST(WriteToFileTest, CreatesOrAppendsLinesEndingInCrLf) {
  ScratchFolder folder;
  // false creates or overwrites the file and true appends to it. Each call writes its text
  // followed by CR LF.
  WriteToFile("first", "tips.txt", false, folder.path());
  WriteToFile("second", "tips.txt", true, folder.path());
  EXPECT_EQ(folder.read("tips.txt"), "first\r\nsecond\r\n");

  WriteToFile("anew", "tips.txt", false, folder.path());
  EXPECT_EQ(folder.read("tips.txt"), "anew\r\n");

  std::filesystem::create_directory(folder / "Picks");
  // Appending creates a file that does not exist yet, and empty text still writes a line end.
  WriteToFile("", "Picks/empty.txt", true, folder.path());
  EXPECT_EQ(folder.read("Picks/empty.txt"), "\r\n");

  // A name is always taken inside the application folder.
  WriteToFile("inside", "/rooted.txt", false, folder.path());
  // The leading slash is dropped, so the file lands in the given folder rather than at the file
  // system's root.
  EXPECT_EQ(folder.read("rooted.txt"), "inside\r\n");
}

TEST(WriteToFileTest, AFailureCarriesTheSystemNumberAndTheProcedureLabel) {
  ScratchFolder folder;
  try {
    // The subfolder does not exist, so the open fails with ENOENT.
    WriteToFile("text", "missing/tips.txt", false, folder.path());
    FAIL() << "no failure";
  } catch (const NumberedError& e) {
    EXPECT_EQ(e.number(), ENOENT);
    // The description is the system's message for the error number, then CR LF, then the label
    // naming the procedure.
    EXPECT_EQ(e.description(),
              std::generic_category().message(ENOENT) + "\r\n" + "WriteToFile Sub");
  }
  // An empty name refers to the folder itself, which cannot be opened as a file.
  EXPECT_THROW(WriteToFile("text", "", true, folder.path()), NumberedError);  // a folder
}

}  // namespace
}  // namespace korvane
