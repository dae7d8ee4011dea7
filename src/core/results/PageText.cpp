/*
 * Converts page text between UTF-8 and single-byte Windows-1252. toSingleByte decodes a body that
 * is declared UTF-8, or that is valid UTF-8 containing high bytes, and maps each code point back
 * to one byte. singleByteToUtf8 goes the other way for stored pieces. Both use kHigh for the bytes
 * 0x80 to 0x9F.
 */
#include "core/results/PageText.h"

#include <array>

#include "core/base/Text.h"

namespace korvane {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unused codes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The range of c picks 1 to 4 bytes; for example 0xE9 gives 0xC3 0xA9, that is 0xC0|3 and
// 0x80|0x29.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns false for a malformed one.
bool decodeUtf8(std::string_view s, size_t& i, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  if (b < 0x80) {
    c = b;
  } else if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
    c = b & 0x1F;
    extra = 1;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F;
    extra = 2;
  } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
    c = b & 0x07;
    extra = 3;
  } else {
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    // A sequence cut short by the end of the text is malformed; i changes only on success, so the
    // caller can fall back at the same byte.
    if (i + k >= s.size()) return false;
    const auto n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) return false;
    c = (c << 6) | (n & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return true;
}

// Text with no byte at 0x80 or above returns false, so toSingleByte keeps plain ASCII as it is.
bool isValidUtf8WithHighBytes(std::string_view s) {
  bool high = false;
  size_t i = 0;
  char32_t c;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) >= 0x80) high = true;
    if (!decodeUtf8(s, i, c)) return false;
  }
  return high;
}

char toWindows1252(char32_t c) {
  // ASCII and 0xA0 to 0xFF keep their value as the byte; other code points are looked up in kHigh,
  // skipping its zero slots, and any not found there become '?'.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t k = 0; k < kHigh.size(); ++k)
    if (kHigh[k] != 0 && kHigh[k] == c) return static_cast<char>(0x80 + k);
  return '?';
}

bool declaresUtf8(std::string_view contentType) {
  const std::string upper = upperAscii(contentType);
  return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
}

}  // namespace

std::string toSingleByte(std::string_view body, std::string_view contentType) {
  // Without a UTF-8 declaration and without valid UTF-8 high bytes, the body is taken as
  // single-byte already and copied unchanged.
  if (!declaresUtf8(contentType) && !isValidUtf8WithHighBytes(body)) return std::string(body);
  std::string out;
  out.reserve(body.size());
  size_t i = 0;
  while (i < body.size()) {
    char32_t c;
    const size_t start = i;
    if (decodeUtf8(body, i, c)) {
      out += toWindows1252(c);
    } else {
      // Inside a body that is being decoded, a malformed sequence keeps its lead byte and decoding
      // resumes at the next byte.
      out += body[start];  // not UTF-8 after all: keep the byte
      i = start + 1;
    }
  }
  return out;
}

std::string singleByteToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      const char16_t mapped = kHigh[b - 0x80];
      // The unused codes between 0x80 and 0x9F become U+FFFD; bytes 0xA0 to 0xFF are their own
      // code points.
      appendUtf8(out, mapped ? mapped : 0xFFFD);
    } else {
      appendUtf8(out, b);
    }
  }
  return out;
}

}  // namespace korvane
