#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The little of HTML the page readers need. Tags are matched as browsers match them: in any
// letter case, with or without attributes ("<PRE>", "<pre class=chart>").

// Where a tag stands: `begin` at its "<", `end` just past its ">".
struct TagSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The first tag named `name` at or after `from` ("pre" for an opening tag, "/pre" for a
// closing one); nullopt when there is none, or when its ">" is missing.
std::optional<TagSpan> findTag(std::string_view page, std::string_view name, std::size_t from = 0);
// The last such tag.
std::optional<TagSpan> findLastTag(std::string_view page, std::string_view name);

// Whether the document closes ("</body>" or "</html>") at or after `from`: a page cut short
// stops before it.
bool documentCloses(std::string_view page, std::size_t from);

// Every line break as CR LF: pages that break their lines with a bare LF read as the others.
std::string withCrLf(std::string_view text);

// The first `part` at or after `from`, ASCII letters compared without regard to case.
std::size_t findNoCase(std::string_view text, std::string_view part, std::size_t from = 0);

}  // namespace korvane
