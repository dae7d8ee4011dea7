#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::testing {

// Just enough JSON to read the simulator's truth records in tests.
class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  // The text must hold exactly one value: "1 2" parses 1, stops at index 2 after skipping the
  // blank, and throws.
  static Json parse(std::string_view text) {
    size_t i = 0;
    Json j = parseValue(text, i);
    skip(text, i);
    if (i != text.size()) throw std::runtime_error("trailing text in JSON");
    return j;
  }

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  double number() const { return number_; }
  // Truncates toward zero, so 2.9 gives 2.
  int integer() const { return static_cast<int>(number_); }
  bool boolean() const { return boolean_; }
  const std::string& string() const { return string_; }
  const std::vector<Json>& array() const { return array_; }
  // A missing key throws instead of inserting a Null value; call has() first when a key is
  // optional.
  const Json& operator[](const std::string& key) const {
    const auto it = object_.find(key);
    if (it == object_.end()) throw std::runtime_error("no key " + key);
    return it->second;
  }
  bool has(const std::string& key) const { return object_.count(key) > 0; }

 private:
  static void skip(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  static std::string parseString(std::string_view s, size_t& i) {
    std::string out;
    ++i;  // opening quote
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\' && i + 1 < s.size()) {
        const char e = s[++i];
        if (e == 'n')
          out += '\n';
        else if (e == 't')
          out += '\t';
        else if (e == 'r')
          out += '\r';
        else if (e == 'u') {
          const unsigned code = std::stoul(std::string(s.substr(i + 1, 4)), nullptr, 16);
          // Together with the shared ++i below, this leaves i just past the last hex digit.
          i += 4;
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
        } else {
          out += e;
        }
        ++i;
      } else {
        out += s[i++];
      }
    }
    ++i;  // closing quote
    return out;
  }
  static Json parseValue(std::string_view s, size_t& i) {
    skip(s, i);
    Json j;
    if (i >= s.size()) throw std::runtime_error("JSON ends early");
    const char c = s[i];
    if (c == '{') {
      j.type_ = Type::Object;
      ++i;
      skip(s, i);
      if (s[i] == '}') {
        ++i;
        return j;
      }
      while (true) {
        skip(s, i);
        std::string key = parseString(s, i);
        skip(s, i);
        ++i;  // colon
        // If a key appears twice, emplace keeps the first value.
        j.object_.emplace(std::move(key), parseValue(s, i));
        skip(s, i);
        // A '}' ends the object; any other character is taken as the comma, and the loop reads the
        // next member.
        if (s[i++] == '}') break;
      }
    } else if (c == '[') {
      j.type_ = Type::Array;
      ++i;
      skip(s, i);
      if (s[i] == ']') {
        ++i;
        return j;
      }
      while (true) {
        j.array_.push_back(parseValue(s, i));
        skip(s, i);
        if (s[i++] == ']') break;
      }
    } else if (c == '"') {
      j.type_ = Type::String;
      j.string_ = parseString(s, i);
    } else if (s.substr(i, 4) == "null") {
      i += 4;
    } else if (s.substr(i, 4) == "true") {
      j.type_ = Type::Bool;
      j.boolean_ = true;
      i += 4;
    } else if (s.substr(i, 5) == "false") {
      j.type_ = Type::Bool;
      i += 5;
    } else {
      j.type_ = Type::Number;
      size_t used = 0;
      // stod reads at most 32 characters and reports how many it used; an unknown token such as
      // "nul" throws std::invalid_argument.
      j.number_ = std::stod(std::string(s.substr(i, 32)), &used);
      i += used;
    }
    return j;
  }

  // Only the member that matches type_ is set by parseValue.
  Type type_ = Type::Null;
  double number_ = 0;
  bool boolean_ = false;
  std::string string_;
  std::vector<Json> array_;
  std::map<std::string, Json> object_;
};

}  // namespace korvane::testing
