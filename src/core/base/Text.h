#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The program's small text operations. Texts are bytes: pages are cut on single-byte text, so
// positions count bytes. No operation fails on a position past the end unless it says so.

// Spaces off both ends; tabs and every other character stay.
std::string_view trimSpaces(std::string_view text);
// Spaces and tabs off both ends.
std::string_view trimSpacesAndTabs(std::string_view text);
// White space of every kind off both ends: blanks, tabs, line breaks and other control bytes,
// the no-break space of single-byte pages (0xA0) and the Unicode spaces written in UTF-8.
std::string_view trimWhiteSpace(std::string_view text);
// Whether a name names anything: false when it holds nothing but white space (as
// trimWhiteSpace takes it) and ASCII punctuation. Any other character counts, letters of every
// script included.
bool namesSomething(std::string_view name);

// Every occurrence of `from` replaced, left to right in one pass without overlaps, so
// "2...40" with ".." -> "." gives "2..40". An empty `from` changes nothing.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// The pieces between the separators (n separators give n + 1 pieces, empty ones included).
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

// The lines of a block broken by CR LF or by a bare LF. A block that ends with a line break
// has an empty last line, as splitting at each break gives.
std::vector<std::string_view> splitLines(std::string_view block);

// Up to `count` bytes from the 0-based `start`; nothing when `start` is past the end.
std::string_view midZeroBased(std::string_view text, std::size_t start, std::size_t count);

// The text function Mid of the program's rules: `length` characters from the 1-based `start`
// (fewer at the end of the text, nothing past it). A start below 1 or a negative length is an
// invalid call: throws NumberedError 5 "Invalid procedure call or argument".
std::string_view midOneBased(std::string_view text, long start, long length);
// The same up to the end of the text.
std::string_view midOneBased(std::string_view text, long start);

// The text from the 0-based `start` up to (not including) the next `end` at or after it;
// found is false (and the text empty) when no `end` follows.
struct Cut {
  std::string_view text;
  bool found = false;
};
Cut upTo(std::string_view text, std::size_t start, std::string_view end);

// ASCII letters compared without regard to case; other bytes must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b);
// ASCII letters to upper case; other bytes as they are.
std::string upperAscii(std::string_view text);

// "1 race", "3 races": a count and its noun in the number it takes.
std::string counted(long count, std::string_view singular, std::string_view plural);

// '0' to '9'.
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace korvane
