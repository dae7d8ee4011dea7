/*
 * Builds the closing sentences of a fill, catch-up or one-date download from a DownloadReport,
 * with every count worded by counted in singular or plural. Sentences after the first begin with
 * two blanks so they can be joined one after another, and each early-stop or left-out-card helper
 * gives an empty string when there is nothing to report.
 */
#include "core/results/DownloadReport.h"

#include "core/base/Text.h"

namespace korvane {

std::string fillSummaryText(const DownloadReport& r) {
  std::string text = "Stored " + counted(r.racesStored, "race", "races") + " from " +
                     counted(r.datesStored, "date", "dates");
  // The passed-over clause appears only when a count is above zero; with 30 dates and 0 races it
  // reads "; passed over 30 dates already in the database".
  if (r.datesPassedOver > 0 || r.racesPassedOver > 0) {
    text += "; passed over ";
    if (r.datesPassedOver > 0) text += counted(r.datesPassedOver, "date", "dates");
    // "and" joins the two counts only when both are present.
    if (r.datesPassedOver > 0 && r.racesPassedOver > 0) text += " and ";
    if (r.racesPassedOver > 0) text += counted(r.racesPassedOver, "race", "races");
    text += " already in the database";
  }
  text += ".";
  // The reading notes follow the closing period, each one starting with its own two blanks.
  return text + readingNotesText(r);
}

std::string readingNotesText(const DownloadReport& r) {
  std::string text;
  if (r.pagesNotRead > 0)
    text += "  " + counted(r.pagesNotRead, "page was", "pages were") +
            " empty, cut short or no result page, and not read.";
  if (r.runnersWithoutName > 0)
    text += "  " + counted(r.runnersWithoutName, "runner", "runners") + " without a name left out.";
  return text;
}

std::string dateStoredText(int races, const CalendarDate& date) {
  return "Stored " + counted(races, "race", "races") + " from " + date.text() + ".";
}

std::string earlyStopText(const DownloadReport& r, const std::string& trackName) {
  // Without an early stop there is no sentence.
  if (!r.stoppedAt) return {};
  const std::string at = r.stoppedAt->text();
  // stopRequested chooses between a stop the person asked for and a site that did not answer.
  std::string text = "The download of " + trackName + " races " +
                     (r.stopRequested ? "was stopped at " + at + "."
                                      : "stopped at " + at + ": the site did not answer.");
  // A fill that widens a database stops below its stored dates, which the catch-up does not
  // go back to.
  if (r.resumeFrom <= *r.stoppedAt)
    text += "  The next start will resume from " + r.resumeFrom.text() + ".";
  else
    text += "  Run the fill again to fetch the days from " + at +
            " on: it passes over the dates already stored.";
  return text;
}

std::string cardsLeftOutText(const DownloadReport& r) {
  if (r.cardsLeftOut.empty()) return {};
  std::string text;
  for (const LeftOutCard& card : r.cardsLeftOut) text += leftOutText(card) + "\n";
  // Each card line ends with a newline, so the closing sentence stands on its own line; one card
  // gives "It is" and more give "They are".
  return text + (r.cardsLeftOut.size() == 1 ? "It is" : "They are") +
         " asked for again by the next download of the date, fill or catch-up.";
}

std::string missingDaysText(const DownloadReport& r) {
  // Only an early stop leaves days missing; daysMissing and resumeFrom are read from the same
  // report.
  if (!r.stoppedAt) return {};
  const std::string days = counted(r.daysMissing, "day", "days");
  const std::string cause =
      r.stopRequested ? "the download was stopped" : "the site did not answer";
  return "The races of " + days + " from " + r.stoppedAt->text() +
         " on could not be downloaded: " + cause + ".  Korvane will download them the next " +
         "time it starts, from " + r.resumeFrom.text() + " on.";
}

}  // namespace korvane
