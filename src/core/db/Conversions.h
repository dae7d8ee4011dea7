#pragma once

#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvane {

// "1" or "01" .. "12" -> "jan" .. "dec"; any other text -> "".
std::string MonthAbbrev(std::string_view monthNumber);

// "Jan"/"January" .. "Dec"/"December" (exact, case-sensitive) -> "1" .. "12"; else "".
std::string MonthNumber(std::string_view monthName);

// Month/day/year text ("-" allowed as separator) -> "Sunday" .. "Saturday"; "" when the text
// is not a date.
std::string GetWeekdayName(std::string_view dateText);

// The preformatted part of a page: from after the first "<pre>" (from the fifth character
// when there is none) up to the last "</pre>", with every "_" removed and outer blanks trimmed.
// The tags count in any letter case and with attributes.
std::string ExtractPreText(std::string_view page);

// Writes text + CR LF to appFolder/name, appending or replacing. A failure throws
// NumberedError carrying the system's error number and its description + CR LF +
// "WriteToFile Sub".
void WriteToFile(std::string_view text, const std::filesystem::path& name, bool append,
                 const std::filesystem::path& appFolder);

namespace detail {
template <typename T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

template <typename A, typename B>
concept MixedNumbers =
    std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::same_as<A, B> &&
    // Signed with unsigned would compare -1 as a huge value: not offered.
    !(std::is_integral_v<A> && std::is_integral_v<B> && std::is_signed_v<A> != std::is_signed_v<B>);
}  // namespace detail

// The larger / smaller of two values; on a tie the second. Texts compare by character codes
// (bytes as unsigned), so MaxOf("9", "10") is "9".
template <typename T>
requires(!detail::TextLike<T>) constexpr T MaxOf(const T& a, const T& b) {
  return a > b ? a : b;
}

template <typename T>
requires(!detail::TextLike<T>) constexpr T MinOf(const T& a, const T& b) {
  return a < b ? a : b;
}

// Mixed numbers compare in their common type (int16_t with double: as doubles).
template <typename A, typename B>
requires detail::MixedNumbers<A, B>
constexpr std::common_type_t<A, B> MaxOf(A a, B b) {
  using C = std::common_type_t<A, B>;
  return C(a) > C(b) ? C(a) : C(b);
}

template <typename A, typename B>
requires detail::MixedNumbers<A, B>
constexpr std::common_type_t<A, B> MinOf(A a, B b) {
  using C = std::common_type_t<A, B>;
  return C(a) < C(b) ? C(a) : C(b);
}

inline std::string MaxOf(std::string_view a, std::string_view b) {
  return std::string(a > b ? a : b);
}

inline std::string MinOf(std::string_view a, std::string_view b) {
  return std::string(a < b ? a : b);
}

}  // namespace korvane
