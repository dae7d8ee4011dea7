/*
 * Checks the text helpers the page readers use: trimming, one-pass replacement, splitting, zero-
 * and one-based substrings, searching up to a separator, ASCII-only case work, and trimming of
 * many kinds of white space. Each row of the main table runs one call through a lambda and
 * compares the result as a single string, with lists joined by "|". The last test expects
 * midOneBased to throw NumberedError 5 for a start before the text or a negative length.
 */
#include "core/base/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/base/NumberedError.h"

namespace korvane::testing {
namespace {

using Lines = std::vector<std::string_view>;

// Puts "|" between pieces, not after them, so a trailing empty piece shows as a trailing "|". No
// pieces and a single empty piece both give "", so the "splitLines of nothing" row cannot tell
// those two apart.
std::string joined(const Lines& pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? "|" : "") + std::string(pieces[i]);
  return out;
}

// What each text operation gives, one row a case: what is done, and the text it must give
// (pieces joined with "|").
struct TextCase {
  const char* what;
  // Returns a string so views, counts and flags all compare the same way; numbers and bools come
  // through std::to_string.
  std::function<std::string()> run;
  std::string expected;
};

TEST(TextToolkit, EveryOperationAsTheReadersUseIt) {
  // replaceAll does not rescan what it has just written: "2...40" loses only one dot, and four
  // spaces become two. splitLines removes one CR before each LF but keeps a lone CR. midOneBased
  // from 4 on "ABC" gives empty text rather than throwing.
  const TextCase cases[] = {
      {"trimSpaces keeps tabs", [] { return std::string(trimSpaces("  a b \t ")); }, "a b \t"},
      {"trimSpaces of blanks only", [] { return std::string(trimSpaces("   ")); }, ""},
      {"trimSpacesAndTabs", [] { return std::string(trimSpacesAndTabs("\t a b \t ")); }, "a b"},
      {"replaceAll is one pass", [] { return replaceAll("2...40", "..", "."); }, "2..40"},
      {"replaceAll without overlaps", [] { return replaceAll("a  b    c", "  ", " "); }, "a b  c"},
      {"replaceAll removing", [] { return replaceAll("Quin (Ex $5", "Ex", ""); }, "Quin ( $5"},
      {"replaceAll of nothing", [] { return replaceAll("abc", "", "x"); }, "abc"},
      {"replaceAll growing", [] { return replaceAll("a b", " ", "   "); }, "a   b"},
      {"split keeps empty pieces", [] { return joined(split("a,,b,", ",")); }, "a||b|"},
      {"split without separator", [] { return joined(split("abc", "~")); }, "abc"},
      {"splitLines at CR LF", [] { return joined(splitLines("a\r\nb\r\n")); }, "a|b|"},
      {"splitLines at bare LF", [] { return joined(splitLines("a\nb")); }, "a|b"},
      {"splitLines mixed", [] { return joined(splitLines("a\r\n\nb")); }, "a||b"},
      {"splitLines keeps a lone CR", [] { return joined(splitLines("a\rb\r\r\n")); }, "a\rb\r|"},
      {"splitLines of nothing", [] { return joined(splitLines("")); }, ""},
      {"midZeroBased", [] { return std::string(midZeroBased("ABCDEF", 1, 3)); }, "BCD"},
      {"midZeroBased past the end", [] { return std::string(midZeroBased("ABC", 2, 9)); }, "C"},
      {"midZeroBased from the end", [] { return std::string(midZeroBased("ABC", 3, 1)); }, ""},
      {"midOneBased", [] { return std::string(midOneBased("ABCDEF", 2, 3)); }, "BCD"},
      {"midOneBased to the end", [] { return std::string(midOneBased("ABCDEF", 5)); }, "EF"},
      {"midOneBased past the end", [] { return std::string(midOneBased("ABC", 4, 2)); }, ""},
      {"midOneBased length 0", [] { return std::string(midOneBased("ABC", 1, 0)); }, ""},
      {"upTo found", [] { return std::string(upTo("Sire: X, Dam", 6, ",").text); }, "X"},
      {"upTo missing", [] { return std::to_string(upTo("Sire: X", 0, ",").found); }, "0"},
      {"upTo past the end", [] { return std::to_string(upTo("ab", 3, "b").found); }, "0"},
      {"equalsNoCase", [] { return std::to_string(equalsNoCase("Palm BEACH", "palm beach")); },
       "1"},
      {"equalsNoCase other lengths", [] { return std::to_string(equalsNoCase("a", "ab")); }, "0"},
      {"equalsNoCase beyond ASCII", [] { return std::to_string(equalsNoCase("\xC9", "\xE9")); },
       "0"},
      {"upperAscii", [] { return upperAscii("Utf-8 \xE9x"); }, "UTF-8 \xE9X"},
      {"isDigit", [] { return std::to_string(isDigit('0') + isDigit('9') + isDigit('a')); }, "2"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

// Names cut from pages: what is left of them, and whether they name a dog or kennel at all.
TEST(TextToolkit, WhiteSpaceOfEveryKindAndNamesOfNothing) {
  struct NameCase {
    const char* what;
    std::string_view text;
    std::string_view trimmed;
    bool names;
  };
  // The rows expect single-byte and multi-byte UTF-8 spaces to be trimmed as whole units, while a
  // UTF-8 letter ending in the same byte as a single-byte space stays whole. namesSomething is
  // false for empty, blank or punctuation-only text, but true for digits.
  const NameCase cases[] = {
      {"plain name", "  FLYER  ", "FLYER", true},
      {"tabs and line breaks", "\t\r\nFLYER\t", "FLYER", true},
      {"no-break spaces of a single-byte page",
       "\xA0"
       "FLYER\xA0",
       "FLYER", true},
      {"UTF-8 no-break and ideographic spaces",
       "\xC2\xA0"
       "A B\xE3\x80\x80",
       "A B", true},
      {"em space and byte order mark",
       "\xEF\xBB\xBF"
       "FLYER\xE2\x80\x83",
       "FLYER", true},
      {"a UTF-8 letter ending in 0xA0 stays whole", "VOIL\xC3\xA0", "VOIL\xC3\xA0", true},
      {"single-byte accented letter", "\xC9TOILE", "\xC9TOILE", true},
      {"digits only", " 42 ", "42", true},
      {"empty", "", "", false},
      {"blanks only", "      ", "", false},
      {"tabs only", "\t\t", "", false},
      {"no-break spaces only", "\xA0\xA0 \xC2\xA0", "", false},
      {"Unicode spaces only", "\xE2\x80\x89\xE3\x80\x80", "", false},
      {"a dot", ".", ".", false},
      {"punctuation between spaces", " - . ' \t", "- . '", false},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(trimWhiteSpace(c.text), c.trimmed) << c.what;
    EXPECT_EQ(namesSomething(c.text), c.names) << c.what;
  }
}

TEST(TextToolkit, MidOneBasedRefusesAStartBeforeTheTextAndANegativeLength) {
  for (const auto& [start, length] : {std::pair{0L, 1L}, std::pair{-3L, 1L}, std::pair{1L, -1L}}) {
    // A pair that returns reaches ADD_FAILURE. An exception of any other type escapes the loop and
    // fails the test, so only a NumberedError counts as the expected refusal.
    try {
      midOneBased("ABC", start, length);
      ADD_FAILURE() << start << ", " << length << " was taken";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), 5);
      EXPECT_EQ(e.description(), "Invalid procedure call or argument");
    }
  }
}

}  // namespace
}  // namespace korvane::testing
