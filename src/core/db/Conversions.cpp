/*
 * Small text and file helpers. They convert month numbers and names by table lookup, give weekday
 * names from date text, pull the preformatted block out of a page, and write a line of text to a
 * file under the application folder. Write failures are thrown as NumberedError.
 */
#include "core/db/Conversions.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "core/base/CalendarDate.h"
#include "core/base/Markup.h"
#include "core/base/NumberedError.h"
#include "core/base/Text.h"

namespace korvane {

std::string MonthAbbrev(std::string_view monthNumber) {
  // Months 1 to 9 appear in both padded and unpadded form, while 10 to 12 have only two digits,
  // which gives 21 entries.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kMonths = {{
      {"01", "jan"}, {"1", "jan"},  {"02", "feb"}, {"2", "feb"}, {"03", "mar"}, {"3", "mar"},
      {"04", "apr"}, {"4", "apr"},  {"05", "may"}, {"5", "may"}, {"06", "jun"}, {"6", "jun"},
      {"07", "jul"}, {"7", "jul"},  {"08", "aug"}, {"8", "aug"}, {"09", "sep"}, {"9", "sep"},
      {"10", "oct"}, {"11", "nov"}, {"12", "dec"},
  }};
  for (const auto& [number, abbrev] : kMonths) {
    if (number == monthNumber) return std::string(abbrev);
  }
  return {};
}

std::string MonthNumber(std::string_view monthName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMonths = {{
      {"Jan", "January"},
      {"Feb", "February"},
      {"Mar", "March"},
      {"Apr", "April"},
      {"May", "May"},
      {"Jun", "June"},
      {"Jul", "July"},
      {"Aug", "August"},
      {"Sep", "September"},
      {"Oct", "October"},
      {"Nov", "November"},
      {"Dec", "December"},
  }};
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (monthName == kMonths[i].first || monthName == kMonths[i].second) {
      // Uses the table index plus one, so "Mar" or "March" gives "3" with no leading zero.
      return std::to_string(i + 1);
    }
  }
  return {};
}

std::string GetWeekdayName(std::string_view dateText) {
  const auto date = CalendarDate::parse(dateText);
  return date ? date->weekdayName() : std::string();
}

std::string ExtractPreText(std::string_view page) {
  // The tags in any case and with attributes, as a browser reads them ("<PRE>", "<pre
  // width=80>"). Without an opening tag the text is taken from its fifth character on.
  const auto pre = findTag(page, "pre");
  // With no opening tag, start is 4, the fifth character; a page of four characters or fewer gives
  // empty text.
  const std::size_t start = pre ? pre->end : 4;
  std::string_view text = start < page.size() ? page.substr(start) : std::string_view();

  // Cuts at the last closing tag, so a closing tag inside the block does not end it early.
  if (const auto end = findLastTag(text, "/pre")) text = text.substr(0, end->begin);

  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != '_') result += c;
  }
  return std::string(trimSpaces(result));
}

void WriteToFile(std::string_view text, const std::filesystem::path& name, bool append,
                 const std::filesystem::path& appFolder) {
  // The name is always taken below the application folder, as "folder\name" would be.
  const std::filesystem::path path = appFolder / name.relative_path();
  const auto fail = [](int number) {
    // A failure that left errno at 0 is still reported, as EIO.
    if (number == 0) number = EIO;
    throw NumberedError(number,
                        std::generic_category().message(number) + "\r\n" + "WriteToFile Sub");
  };

  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (file == nullptr) fail(errno);

  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                       std::fwrite("\r\n", 1, 2, file) == 2;
  // The write's errno is saved before fclose can overwrite it, so a write failure reports its own
  // number.
  const int writeError = errno;
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  // The file is closed before either failure is thrown, so the handle is not left open when the
  // write fails.
  if (!written) fail(writeError);
  if (!closed) fail(errno);
}

}  // namespace korvane
