/*
 * Registers the "card" and "tips" subcommands. Each one turns the typed date and card into a
 * ProgramChoice, opens the session and works inside withDatabase. It downloads the program, then
 * builds each race's card with LoadGrid1. "card" prints aligned text or CSV, optionally with each
 * post's win chance from the track's stored chance model. "tips" hands the same loader to
 * PrintToFile and prints the path of the sheet it writes. Options live in shared_ptrs because the
 * callbacks run after the registering function has returned.
 */
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ProgramChoice.h"
#include "cli/TextTables.h"
#include "core/base/Numbers.h"
#include "core/chances/ChanceTexts.h"
#include "core/chances/WinChances.h"
#include "core/db/DatabaseLifecycle.h"
#include "core/handicap/EntriesDownloader.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/TipSheet.h"

namespace korvane {

namespace {

// Filled by the option parser; a race of 0 means every race of the card, and the chances flag is
// only read by "card".
struct ProgramOptions {
  std::string date;
  std::string tod;
  int race = 0;
  bool csv = false;
  bool chances = false;
};

// Both options are required, so choice() always gets typed text to check.
void addProgramOptions(CLI::App* command, ProgramOptions& o) {
  command->add_option("--date", o.date, "The date of the program, M/D/YYYY")->required();
  command->add_option("--tod", o.tod, "The card: Afternoon or Evening")->required();
}

// Throws CommandFailed for a bad date or card, before any session is opened.
ProgramChoice choice(const ProgramOptions& o) {
  return choiceOf(o.date, o.tod);
}

// Characters, not bytes: names are UTF-8.
std::size_t width(const std::string& text) {
  std::size_t n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as é
  // counts as 1.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string left(const std::string& text, std::size_t columns) {
  const std::size_t w = width(text);
  // Text already at or past the width is returned whole, not cut, so a long name pushes the rest
  // of its line to the right.
  return w >= columns ? text : text + std::string(columns - w, ' ');
}

std::string right(const std::string& text, std::size_t columns) {
  const std::size_t w = width(text);
  return w >= columns ? text : std::string(columns - w, ' ') + text;
}

// The order of the factor columns in both the text and CSV output, matching the text header's
// Speed … PR order.
constexpr RaceCard::Column kFactorColumns[] = {RaceCard::Speed, RaceCard::Break,   RaceCard::Close,
                                               RaceCard::Class, RaceCard::Trouble, RaceCard::PR};

// The win chance of each post of a card, when asked for.
using CardChances = std::optional<std::map<std::string, double>>;

// Returns nullopt when no model was asked for, which tells both printers to leave out the chance
// columns. Posts are keyed by their decimal text so they can be looked up with the row's Post
// string.
CardChances cardChances(Session& s, const RaceCard& card, const std::optional<ChanceModel>& model) {
  if (!model) return std::nullopt;
  std::map<std::string, double> byPost;
  for (const RunnerChance& r : chancesOfCard(*s.db->dbTrack, card, s.settings, *model))
    byPost[std::to_string(r.post)] = r.chance;
  return byPost;
}

double chanceOf(const CardChances& chances, const RaceCard::Row& row) {
  // Requires chances to hold a value, as both callers check first; a post missing from the map
  // gets a chance of 0.
  const auto it = chances->find(row[RaceCard::Post]);
  return it == chances->end() ? 0 : it->second;
}

void printCard(std::ostream& out, const RaceCard& card, const CardChances& chances) {
  // A race label of exactly 8 characters is followed by 7 spaces, and any other length by 6.
  out << card.raceLabel << std::string(card.raceLabel.size() == 8 ? 7 : 6, ' ') << card.raceInfo
      << "\n";
  out << "Post  Speed  Break  Close  Class  Troub     PR  ";
  if (chances) out << " Chance   Fair  ";
  out << left("Dog Name", 20) << "Kennel\n";
  // Starts at 1, so rows[0] is never printed as a runner.
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    const RaceCard::Row& row = card.rows[r];
    // Post takes 4 columns and each factor takes 7, which lines them up under "Post" and the
    // 7-wide "  Speed", "  Break", … "     PR" headings.
    out << right(row[RaceCard::Post], 4);
    for (RaceCard::Column c : kFactorColumns) out << right(row[c], 7);
    if (chances) {
      const double p = chanceOf(chances, row);
      out << right(chancePercent(p), 9) << right(fairOddsText(p), 7);
    }
    out << "  " << left(row[RaceCard::Name], 20) << row[RaceCard::Kennel] << "\n";
  }
}

void printCardCsv(std::ostream& out, const RaceCard& card, const CardChances& chances) {
  for (std::size_t r = 1; r < card.rows.size(); ++r) {
    const RaceCard::Row& row = card.rows[r];
    // Every line repeats the race number and information, so each CSV line stands on its own.
    // Free-text fields go through csvField for quoting.
    out << card.raceNumber << "," << csvField(card.raceInfo) << "," << row[RaceCard::Post];
    for (RaceCard::Column c : kFactorColumns) out << "," << row[c];
    if (chances) {
      const double p = chanceOf(chances, row);
      // The chance is written with four decimals here, not as a percentage as in the text table.
      out << "," << FormatFixed(p, 4) << "," << fairOddsText(p);
    }
    out << "," << csvField(row[RaceCard::Name]) << "," << csvField(row[RaceCard::Kennel]) << "\n";
  }
}

}  // namespace

void addHandicapCommands(CLI::App& app, CliContext& ctx) {
  // Shared with the callback so the parsed values are still there when CLI11 runs it after
  // parsing.
  auto cardOptions = std::make_shared<ProgramOptions>();
  auto* card = app.add_subcommand(
      "card", "Download the entries of a date and print the handicapped card of each race");
  addProgramOptions(card, *cardOptions);
  card->add_option("--race", cardOptions->race, "Only this race")
      ->check(wholeRange(1, 99, "a race number"));
  card->add_flag("--csv", cardOptions->csv, "Comma-separated values, one line per dog");
  card->add_flag("--chances", cardOptions->chances,
                 "Each dog's win chance and fair odds from the track's fitted chances");
  card->callback([&ctx, cardOptions] {
    const ProgramOptions& o = *cardOptions;
    const ProgramChoice chosen = choice(o);
    Session& s = ctx.openSession();
    withDatabase(s, [&] {
      std::optional<ChanceModel> model;
      if (o.chances) {
        // The model is loaded before the download, so a track with no fit fails without fetching
        // anything.
        model = loadChanceModel(*s.db->dbTrack);
        if (!model)
          throw CommandFailed("No win chances are fitted for " + s.TrackName +
                              ": run 'korvane-cli chances fit' first.");
      }
      RaceProgram program;
      // Fails with no text of its own: downloadProgram returns false only after the program has
      // already said why.
      if (!downloadProgram(s, program, chosen)) throw CommandFailed("");
      // For example, --race 12 on a 10-race card is refused with "1 to 10".
      if (o.race > program.raceCount())
        throw CommandFailed("There is no race " + std::to_string(o.race) + " on this card (1 to " +
                            std::to_string(program.raceCount()) + ").");
      // The CSV header is written once, before any race; the chance columns appear only with
      // --chances.
      if (o.csv)
        ctx.out << "Race,Information,Post,Speed,Break,Close,Class,Trouble,PR,"
                << (o.chances ? "Chance,Fair Odds," : "") << "Name,Kennel\n";
      // For example, race 0 on a 10-race card gives races 1 to 10, while --race 3 gives only race
      // 3.
      const int first = o.race > 0 ? o.race : 1;
      const int last = o.race > 0 ? o.race : program.raceCount();
      for (int race = first; race <= last; ++race) {
        const auto built = LoadGrid1(s, program, race);
        // A race whose card cannot be built is passed over without failing the command.
        if (!built) continue;
        const CardChances chances = cardChances(s, *built, model);
        if (o.csv) {
          printCardCsv(ctx.out, *built, chances);
        } else {
          // A blank line separates text cards; the first card gets none.
          if (race > first) ctx.out << "\n";
          printCard(ctx.out, *built, chances);
        }
      }
      ctx.out << std::flush;
    });
  });

  auto tipsOptions = std::make_shared<ProgramOptions>();
  auto* tips = app.add_subcommand(
      "tips", "Download the entries of a date and write the tip sheet into the Picks folder");
  addProgramOptions(tips, *tipsOptions);
  tips->callback([&ctx, tipsOptions] {
    const ProgramChoice chosen = choice(*tipsOptions);
    Session& s = ctx.openSession();
    withDatabase(s, [&] {
      RaceProgram program;
      if (!downloadProgram(s, program, chosen)) throw CommandFailed("");
      // PrintToFile loads any race through this callback whenever it needs that race's card.
      const ShowRace show = [&s, &program](int race) { return LoadGrid1(s, program, race); };
      show(1);  // the race on screen names the sheet
      const auto written = PrintToFile(s, program, show);
      // An empty result means the sheet was not written; the command fails with no text of its
      // own.
      if (!written) throw CommandFailed("");
      ctx.out << written->string() << std::endl;
    });
  });
}

}  // namespace korvane
