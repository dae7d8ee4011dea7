/*
 * Decides, from the context's layout, how a result page is cut into races and whether a fetched
 * page is whole enough to read. isWholeChartPage first normalises line ends. For preformatted
 * layouts it then needs the last race marker after the opening pre tag and the document closing
 * after it. For plain text it needs at least one runner line after the last marker.
 */
#include "core/results/ChartPage.h"

#include <algorithm>

#include "core/base/Markup.h"
#include "core/base/Text.h"
#include "core/db/Conversions.h"
#include "core/results/ChartParser.h"

namespace korvane {

namespace {

constexpr auto npos = std::string_view::npos;

}  // namespace

ChartPageForm chartPageForm(const ChartContext& context) {
  switch (context.layout()) {
    case ChartLayout::One:
      // Phoenix's marker is its name followed by ten spaces.
      return {true, context.track == kPhoenix ? "Phoenix" + std::string(10, ' ') : "DERBY LANE",
              false};
    case ChartLayout::Two:
      return {true, "Grade: ", true};
    case ChartLayout::Three:
      break;
  }
  return {false, "RACE ", false};
}

std::string chartPageText(std::string_view page, const ChartPageForm& form) {
  if (form.preformatted) return ExtractPreText(page);
  std::string text(page);
  // Every underscore in the page is removed, not only those in rule lines.
  std::erase(text, '_');
  return std::string(trimSpaces(text));
}

bool racesInPreformattedText(std::string_view page, std::string_view marker) {
  const auto opening = findTag(page, "pre");
  if (!opening) return false;
  const std::size_t lastRace = page.rfind(marker);
  // A marker that appears only before the end of the opening tag does not count as a race.
  if (lastRace == npos || lastRace < opening->end) return false;
  return documentCloses(page, lastRace + marker.size());
}

bool isWholeChartPage(std::string_view rawPage, const ChartContext& context) {
  const std::string page = withCrLf(rawPage);
  const ChartPageForm form = chartPageForm(context);
  if (form.preformatted) return racesInPreformattedText(page, form.marker);
  const std::string text = chartPageText(page, form);
  const std::size_t lastRace = text.rfind(form.marker);
  if (lastRace == npos) return false;
  return RunnerLineCount(std::string_view(text).substr(lastRace + form.marker.size()), context) > 0;
}

}  // namespace korvane
