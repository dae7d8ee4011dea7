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

// Whether a page holds races in its preformatted text: an opening "<pre>" tag, the race marker
// after it, and the close of the document ("</body>" or "</html>") after the last race, which a
// page cut short lacks. Tags count in any case and with attributes; other markup is the page's
// own affair.
bool racesInPreformattedText(std::string_view page, std::string_view marker);

// Whether a fetched result page can be read: it carries what its layout promises (the
// preformatted block with a race marker in it) and is whole. An HTML page is whole when the
// document closes after its last race; Gulf Park's text has no close, and its last race must
// reach the line that ends its runners. A page that fails is no page of results: it is passed
// over as an empty one.
bool isWholeChartPage(std::string_view page, const ChartContext& context);

}  // namespace korvane
