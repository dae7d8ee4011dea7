/*
 * Finds HTML tags by name without regard to case, and rewrites line breaks as CR LF. tagAt checks
 * whether one "<" opens the named tag and finds its ">". findTag and findLastTag walk the "<"
 * positions forwards or backwards and ask tagAt at each one, and documentCloses asks findTag for a
 * closing body or html tag.
 */
#include "core/base/Markup.h"

#include "core/base/Text.h"

namespace korvane {

namespace {

constexpr auto npos = std::string_view::npos;

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether a tag named `name` starts at `at` (its "<"), and where it ends.
std::optional<TagSpan> tagAt(std::string_view page, std::string_view name, std::size_t at) {
  // `after` is the index just past the name: for "<pre>" at 0 with the name "pre" it is 4, page[4]
  // is '>', and the span is {0, 5}.
  const std::size_t after = at + 1 + name.size();
  if (after > page.size() || page[at] != '<') return std::nullopt;
  if (!equalsNoCase(page.substr(at + 1, name.size()), name)) return std::nullopt;
  if (after < page.size()) {
    const char next = page[after];
    // "<pre>" and "<pre class=x>", never "<prefix>".
    if (next != '>' && next != ' ' && next != '\t' && next != '\r' && next != '\n' && next != '/')
      return std::nullopt;
  }
  const std::size_t close = page.find('>', after);
  if (close == npos) return std::nullopt;
  return TagSpan{at, close + 1};
}

}  // namespace

std::size_t findNoCase(std::string_view text, std::string_view part, std::size_t from) {
  if (part.empty()) return from <= text.size() ? from : npos;
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && lower(text[i + k]) == lower(part[k])) ++k;
    if (k == part.size()) return i;
  }
  return npos;
}

std::optional<TagSpan> findTag(std::string_view page, std::string_view name, std::size_t from) {
  for (std::size_t at = page.find('<', from); at != npos; at = page.find('<', at + 1))
    if (const auto tag = tagAt(page, name, at)) return tag;
  return std::nullopt;
}

std::optional<TagSpan> findLastTag(std::string_view page, std::string_view name) {
  // The walk stops after index 0 because at - 1 would wrap round the unsigned index.
  for (std::size_t at = page.rfind('<'); at != npos; at = at == 0 ? npos : page.rfind('<', at - 1))
    if (const auto tag = tagAt(page, name, at)) return tag;
  return std::nullopt;
}

bool documentCloses(std::string_view page, std::size_t from) {
  return findTag(page, "/body", from) || findTag(page, "/html", from);
}

std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR goes in only before a bare LF, so text already in CR LF form comes out unchanged.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace korvane
