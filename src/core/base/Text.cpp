/*
 * Trims, splits, cuts and compares text held in string_views. The views it returns point into the
 * caller's text, which must outlive them. White space is found byte by byte for ASCII. Beyond
 * ASCII, whole UTF-8 sequences are matched against kUtf8Spaces, and charLength decides how long
 * each character is so that a multi-byte character is never split. The one-based cut raises
 * NumberedError 5 when the start is below one or the length is negative.
 */
#include "core/base/Text.h"

#include "core/base/NumberedError.h"

namespace korvane {

namespace {

template <typename Strip>
std::string_view trimWhile(std::string_view text, Strip strip) {
  while (!text.empty() && strip(text.front())) text.remove_prefix(1);
  while (!text.empty() && strip(text.back())) text.remove_suffix(1);
  return text;
}

// Bytes of the UTF-8 spaces beyond ASCII: no-break, next line, ogham, the typographic spaces
// up to zero width, line and paragraph separators, narrow no-break, medium mathematical,
// ideographic, and the byte order mark.
constexpr std::string_view kUtf8Spaces[] = {
    "\xC2\xA0",     "\xC2\x85",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\x8B", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
    "\xE2\x81\x9F", "\xE3\x80\x80", "\xEF\xBB\xBF"};

// The length of the character at `at`: a whole UTF-8 sequence, else one byte (single-byte
// text).
std::size_t charLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // Lead bytes 0xC2..0xF4 open sequences of two to four bytes. Any other byte, including 0xC0,
  // 0xC1 and stray continuation bytes, counts as one.
  const std::size_t n = lead >= 0xF0 && lead <= 0xF4   ? 4
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                                                       : 1;
  // A sequence that is cut off by the end of the text, or that holds a byte not of the form
  // 10xxxxxx, counts as one byte. So text that is not valid UTF-8 is read as single-byte text.
  if (n == 1 || at + n > text.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  return n;
}

// The length of the white space character at `at`, or 0 when it is none.
std::size_t spaceLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c <= 0x20 || c == 0x7F) return 1;
  const std::size_t n = charLength(text, at);
  // A lone 0xA0 byte is the no-break space of single-byte text.
  if (n == 1) return c == 0xA0 ? 1 : 0;
  for (std::string_view space : kUtf8Spaces)
    if (text.substr(at, n) == space) return n;
  return 0;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view trimSpaces(std::string_view text) {
  return trimWhile(text, [](char c) { return c == ' '; });
}

std::string_view trimSpacesAndTabs(std::string_view text) {
  return trimWhile(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view trimWhiteSpace(std::string_view text) {
  // `first` stays at the text's size until a non-space character is met, and `end` lies just past
  // the last one. For a space, a UTF-8 no-break space, "ab" and a space, first is 3, end is 5, and
  // the result is "ab".
  std::size_t first = text.size(), end = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t space = spaceLength(text, at)) {
      at += space;
      continue;
    }
    const std::size_t n = charLength(text, at);
    if (first == text.size()) first = at;
    end = at + n;
    at += n;
  }
  return first < end ? text.substr(first, end - first) : std::string_view();
}

bool namesSomething(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    if (const std::size_t space = spaceLength(name, at)) {
      at += space;
      continue;
    }
    const auto c = static_cast<unsigned char>(name[at]);
    // `c | 0x20` folds an ASCII capital onto its small letter. Any byte from 0x80 up that is not
    // white space counts, so "-- " names nothing and an accented name does.
    if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
      return true;
    ++at;
  }
  return false;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would be found at every position without moving on, so the text comes back
  // unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(separator, pos);
    if (hit == std::string_view::npos) break;
    pieces.push_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  // The piece after the last separator is always added: "a,,b" split on "," gives "a", "" and "b",
  // and empty text gives one empty piece.
  pieces.push_back(text.substr(pos));
  return pieces;
}

std::vector<std::string_view> splitLines(std::string_view block) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = block.find('\n', start);
    std::string_view line =
        block.substr(start, lf == std::string_view::npos ? block.size() - start : lf - start);
    if (lf == std::string_view::npos) {
      lines.push_back(line);
      break;
    }
    // A CR is dropped only before an LF. Text that ends in LF yields a last, empty line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  return lines;
}

std::string_view midZeroBased(std::string_view text, std::size_t start, std::size_t count) {
  // A start at or past the end gives an empty view, where substr would throw. substr itself
  // shortens a count that runs past the end.
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

std::string_view midOneBased(std::string_view text, long start, long length) {
  if (start < 1 || length < 0) throw NumberedError(5, "Invalid procedure call or argument");
  const auto from = static_cast<std::size_t>(start);
  // start is one-based, so a start equal to the size gives the last character, and a start of size
  // + 1 or more gives empty text.
  if (from > text.size()) return {};
  return text.substr(from - 1, static_cast<std::size_t>(length));
}

std::string_view midOneBased(std::string_view text, long start) {
  return midOneBased(text, start, static_cast<long>(text.size()));
}

Cut upTo(std::string_view text, std::size_t start, std::string_view end) {
  if (start > text.size()) return {};
  const auto hit = text.find(end, start);
  if (hit == std::string_view::npos) return {};
  // The cut leaves out `end` itself, and the true member marks that `end` was found. The empty
  // default comes back when start lies past the text or `end` is missing.
  return {text.substr(start, hit - start), true};
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string counted(long count, std::string_view singular, std::string_view plural) {
  // Only a count of exactly 1 takes the singular; 0 and every other count take the plural.
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace korvane
