#pragma once

#include <string>
#include <string_view>

#include "core/results/ChartContext.h"

namespace korvane {

// How a track's result page is cut into race blocks.
struct ChartPageForm {
  bool preformatted = false;  // the races stand in the page's preformatted text
  std::string marker;         // the text that starts each race
  bool numbered = false;      // races are numbered by their place on the page
};

ChartPageForm chartPageForm(const ChartContext& context);

// The race text of a page: its preformatted part, or (Gulf Park) the page without its "_"
// rules, trimmed.
std::string chartPageText(std::string_view page, const ChartPageForm& form);

// Whether a page holds races in its preformatted text: a "<pre>", the race marker after it, and
// the "</pre>" that closes it after the last race (a page cut short stops before it).
bool racesInPreformattedText(std::string_view page, std::string_view marker);

// Whether a fetched result page can be read: it carries its layout's markers (the preformatted
// block, a race marker in it) and does not stop short. Where the layout has a closing marker
// (the end of the preformatted block) it follows the last race; Gulf Park's text has none, and
// its last race must reach the line that ends its runners. A page that fails is no page of
// results: it is passed over as an empty one.
bool isWholeChartPage(std::string_view page, const ChartContext& context);

}  // namespace korvane
