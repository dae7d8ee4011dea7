/*
 * Rewrites classic-dialect query text into SQLite in one left-to-right pass. Quoted literals are
 * re-quoted with single quotes, bracketed names become double-quoted identifiers, and words are
 * copied out while the last one is kept in upper case. Every slash outside literals and brackets
 * becomes a floating division. The kept word decides whether a literal is a LIKE pattern and
 * whether an asterisk after DELETE is dropped.
 */
#include "core/db/QueryTranslator.h"

#include <cctype>

#include "core/base/Text.h"

namespace korvane {

namespace {

bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads a quoted literal starting at s[i] (the quote); returns its content, unescaped.
std::string readLiteral(std::string_view s, size_t& i) {
  // The opening quote fixes the closing one, and a doubled quote inside stands for one, so "a""b"
  // yields a"b; an unclosed literal runs to the end of the text.
  const char quote = s[i++];
  std::string content;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        content += quote;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    content += s[i++];
  }
  return content;
}

std::string sqliteLiteral(std::string_view content, bool likePattern) {
  std::string out = "'";
  for (char c : content) {
    // Wildcards are mapped only in LIKE patterns, so 'Sm*' after LIKE becomes 'Sm%' but stays
    // 'Sm*' elsewhere; a single quote is doubled in every literal.
    if (likePattern && c == '*') {
      out += '%';
    } else if (likePattern && c == '?') {
      out += '_';
    } else if (c == '\'') {
      out += "''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

}  // namespace

std::string translateQuery(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 16);
  std::string lastWord;  // the last keyword or name seen, upper case
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const bool like = lastWord == "LIKE";
      out += sqliteLiteral(readLiteral(s, i), like);
      lastWord.clear();
    } else if (c == '[') {
      // An unclosed bracket takes the rest of the text as the name.
      const size_t end = s.find(']', i + 1);
      const std::string_view name =
          s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      out += '"';
      out += name;
      out += '"';
      i = end == std::string_view::npos ? s.size() : end + 1;
      lastWord.clear();
    } else if (isWordChar(c)) {
      const size_t start = i;
      while (i < s.size() && isWordChar(s[i])) ++i;
      const std::string_view word = s.substr(start, i - start);
      out += word;
      lastWord = upperAscii(word);
      if (lastWord == "DELETE") {
        // "DELETE * FROM t" is "DELETE FROM t".
        size_t j = i;
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        if (j < s.size() && s[j] == '*') {
          size_t k = j + 1;
          while (k < s.size() && std::isspace(static_cast<unsigned char>(s[k]))) ++k;
          // FROM must follow as a whole word; reading then resumes just past the asterisk, so the
          // spaces before it are dropped and those after it kept.
          if (equalsNoCase(s.substr(k, 4), "FROM") && (k + 4 >= s.size() || !isWordChar(s[k + 4])))
            i = j + 1;
        }
      }
    } else if (c == '/') {
      // Division of whole numbers must not truncate: make the left operand decimal.
      out += "*1.0/";
      ++i;
    } else {
      out += c;
      // Whitespace keeps the last word, so in x LIKE 'a*' the literal still sees LIKE; any other
      // character, such as a parenthesis, clears it.
      if (!std::isspace(static_cast<unsigned char>(c))) lastWord.clear();
      ++i;
    }
  }
  return out;
}

}  // namespace korvane
