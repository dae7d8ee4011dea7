#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace korvane::testing {

// A test name made from a case's own words, for the name generators of parameterised suites:
// letters and digits stay, a run of blanks becomes "_", and every other character a short
// word ("30.51" -> "30_pt_51", " 5 " -> "_5_", "" -> "empty"). Different texts give different
// names, and the same text the same name on every run.
inline std::string caseName(std::string_view words) {
  static constexpr std::pair<char, const char*> kWords[] = {
      {'.', "pt"},    {',', "comma"}, {'-', "minus"},  {'+', "plus"},  {'$', "dollar"},
      {'/', "slash"}, {'*', "star"},  {'\'', "quote"}, {':', "colon"}, {'(', "open"},
      {')', "close"}, {'_', "us"},    {'\r', "CR"},    {'\n', "LF"},   {'#', "hash"},
      {'[', "open"},  {']', "close"}, {'"', "dquote"}, {'~', "tilde"}, {'&', "and"},
      {'=', "eq"},    {'?', "qmark"}, {'<', "lt"},     {'>', "gt"},    {'%', "pct"}};
  if (words.empty()) return "empty";
  std::string name;
  const auto separate = [&name] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char c = words[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
      continue;
    }
    separate();
    if (c == ' ' || c == '\t') {
      if (name.empty()) name += '_';
      while (i + 1 < words.size() && (words[i + 1] == ' ' || words[i + 1] == '\t')) ++i;
      continue;
    }
    std::string word;
    for (const auto& [mark, text] : kWords)
      if (mark == c) word = text;
    if (word.empty()) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
      word = hex;
    }
    name += word + "_";
  }
  // A name of digits alone would read as a case's index.
  if (name.find_first_not_of("0123456789") == std::string::npos) name = "number_" + name;
  return name;
}

// The name generator of a parameterised suite whose case prints itself (operator<< or
// PrintTo): the case's printed words, made a name by caseName.
struct NamedByItsWords {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return caseName(::testing::PrintToString(info.param));
  }
};

}  // namespace korvane::testing
