/*
 * Registers "tote" with three subcommands. "parse" reads a saved capture text of one view and
 * parses it into a ToteBoard, then prints its table. "capture" reads the viewer on the desktop
 * once and prints all three tables, optionally keeping the texts it captured. "log" captures the
 * win/place/show view again and again and appends rows to a CSV file. It stops when the race
 * changes, at post with --until-post, or on Ctrl+C. A race card to mark is used only when --date
 * and --tod are given: CardForTote downloads it lazily, the session is opened only then, and the
 * work runs inside withDatabase.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ForwardingPort.h"
#include "cli/Interrupt.h"
#include "cli/ProgramChoice.h"
#include "cli/TextTables.h"
#include "core/app/ToteChances.h"
#include "core/base/DurableFiles.h"
#include "core/base/JobGate.h"
#include "core/base/Text.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/RaceProgram.h"
#include "core/handicap/TipSheet.h"
#include "core/tote/ToteCapture.h"
#include "core/tote/ToteLog.h"
#include "core/tote/ToteParser.h"
#include "core/tote/ToteSettings.h"
#include "core/tote/ToteViewerModule.h"

namespace korvane {

namespace {

// The job name given to JobGate::start for each capture.
constexpr const char* kToteJob = "Tote";

// Each subcommand fills its own copy. A race of 0 means the tote's own race, and no takeout means
// the track's setting.
struct ToteOptions {
  std::string kind = "wps";
  std::string file;
  std::string source = "racingchannel";
  std::string date, tod;
  int race = 0;
  std::optional<int> takeout;
  bool myOdds = false, crowdOdds = false;
  bool csv = false;
  std::string save;
  int every = 0;
  std::string out;
  bool untilPost = false;
};

ToteSource sourceOf(const std::string& text) {
  // Any text other than "link2tote", in any case, means the Racing Channel viewer; the option
  // check allows only these two.
  return equalsNoCase(text, "link2tote") ? ToteSource::Link2Tote : ToteSource::RacingChannel;
}

void addSourceOption(CLI::App* command, ToteOptions& o) {
  command
      ->add_option("--source", o.source,
                   "The viewer: link2tote or racingchannel (the tote board's default)")
      ->check(CLI::IsMember({"link2tote", "racingchannel"}, CLI::ignore_case));
}

// What the tote board reads beside the capture: the race card to mark, the takeout, the odds.
void addValueOptions(CLI::App* command, ToteOptions& o) {
  command->add_option("--date", o.date, "The date of the race card, M/D/YYYY");
  command->add_option("--tod", o.tod, "The card: Afternoon or Evening");
  command->add_option("--race", o.race, "The race of the card (default: the tote's race)")
      ->check(wholeRange(1, 99, "a race number"));
  command
      ->add_option("--takeout", o.takeout, "The takeout in percent (default: the track's setting)")
      ->check(CLI::Range(0, 100));
  auto* mine = command->add_flag("--my-odds", o.myOdds,
                                 "The top pick's values from its power rating (the default)");
  auto* crowd = command->add_flag("--crowd-odds", o.crowdOdds, "Every value from the crowd's odds");
  // The two flags cannot be given together; with neither, contextOf chooses MyOdds.
  mine->excludes(crowd);
  command->add_flag("--csv", o.csv, "Comma-separated values");
}

// The race card the tote board would mark: the chosen race of the chosen program, else the
// tote's own race, as the main window follows the tote.
class CardForTote {
 public:
  CardForTote(CliContext& ctx, const ToteOptions& o) : ctx_(ctx), o_(o) {
    // The date and the card are given together or not at all.
    if (o.date.empty() != o.tod.empty())
      throw CommandFailed("--date and --tod go together: the race card is of one program.");
    if (o.date.empty() && o.race > 0) throw CommandFailed("--race needs --date and --tod.");
  }

  // A card is wanted whenever a date is given; the constructor has already ensured the card time
  // comes with it.
  bool wanted() const { return !o_.date.empty(); }

  void follow(Session& s, int toteRace) {
    // Once a card is built, later calls do nothing; the program is downloaded at most once per
    // object.
    if (!wanted() || card_) return;
    if (!program_) {
      program_ = std::make_unique<RaceProgram>();
      if (!downloadProgram(s, *program_, choiceOf(o_.date, o_.tod))) throw CommandFailed("");
    }
    // For example, with no --race and the tote on race 7, race 7 is loaded.
    const int race = o_.race > 0 ? o_.race : toteRace;
    // An out-of-range race writes a note and leaves card_ empty, so a later call can try again
    // without downloading the program again.
    if (race < 1 || race > program_->raceCount()) {
      ctx_.err << "There is no race " << race << " on this card (1 to " << program_->raceCount()
               << "): no top pick marked." << std::endl;
      return;
    }
    card_ = LoadGrid1(s, *program_, race);
  }

  // Null until a card has been built.
  const RaceCard* card() const { return card_ ? &*card_ : nullptr; }

 private:
  CliContext& ctx_;
  // Holds a reference to the options, which must outlive this object.
  const ToteOptions& o_;
  std::unique_ptr<RaceProgram> program_;
  std::optional<RaceCard> card_;
};

// The session is the open one of a race card, else null: without a card the takeout and the
// odds choice change nothing.
ToteContext contextOf(const ToteOptions& o, Session* s, CardForTote* card, UserPort& port) {
  ToteContext c;
  c.source = sourceOf(o.source);
  c.odds = o.crowdOdds ? OddsChoice::CrowdOdds : OddsChoice::MyOdds;
  // For example, --takeout 18 gives 18. Without it the session's setting is used, or the
  // HandicapSettings default when there is no session.
  c.Takeout =
      std::int16_t(o.takeout.value_or(s ? s->settings.Takeout : HandicapSettings{}.Takeout));
  c.port = &port;
  if (s && card) {
    // The callbacks hold raw pointers, so the session and the card must outlive every use of the
    // context; both live in the calling command's scope.
    c.SyncMainRace = [s, card](int toteRace) { card->follow(*s, toteRace); };
    c.raceCard = [card] { return card->card(); };
  }
  return c;
}

// The table's cells; on the terminal a marked cell (the top pick's, an expected return worth a
// bet) ends in "*".
TextGrid cellsOf(const ToteGrid& grid, bool marks) {
  // One text row per board row; a marked cell gets "*" only when marks is true.
  TextGrid cells(std::size_t(grid.rows()));
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c)
      cells[std::size_t(r)].push_back(grid.at(r, c) + (marks && grid.marked(r, c) ? "*" : ""));
  return cells;
}

// The win/place/show table with the tables beside it (their post columns left out), as the
// board shows them: the expected returns, and the win chances when there are any.
TextGrid wpsCells(const ToteBoard& board, const std::optional<ToteGrid>& chances, bool marks) {
  TextGrid cells = cellsOf(board.GridWPS, marks);
  // The return table is appended first, then the chances; a null entry, meaning no chances, is
  // skipped.
  for (const ToteGrid* beside : {&board.GridReturn, chances ? &*chances : nullptr}) {
    if (!beside) continue;
    const TextGrid more = cellsOf(*beside, marks);
    // A table without the totals row leaves that row's cells empty.
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 1; c < more.front().size(); ++c)
        cells[r].push_back(r < more.size() ? more[r][c] : std::string());
  }
  return cells;
}

enum class Table { Wps, Perfecta, Quinela };

void printTable(std::ostream& out, const ToteBoard& board, Table table, bool csv,
                const std::optional<ToteGrid>& chances = std::nullopt) {
  // CSV output never carries marks.
  const bool marks = !csv;
  const TextGrid cells = table == Table::Wps        ? wpsCells(board, chances, marks)
                         : table == Table::Perfecta ? cellsOf(board.GridPerfecta, marks)
                                                    : cellsOf(board.GridQuinela, marks);
  if (csv) {
    printCsv(out, cells);
    return;
  }
  // The race number and minutes-to-post labels head only the text WPS table.
  if (table == Table::Wps) out << board.lblRaceNumber << "\n" << board.lblMTP << "\n";
  printGrid(out, cells);
  bool marked = false;
  for (const auto& row : cells)
    for (const std::string& cell : row) marked = marked || cell.ends_with('*');
  // The legend is printed only when at least one cell carries a mark.
  if (marked) out << "* marked on the board\n";
}

// The win chances of the card's race beside the table, when a fit is stored for the track.
std::optional<ToteGrid> chancesFor(Session* s, const CardForTote& card, const ToteBoard& board,
                                   std::ostream& err) {
  // No session or no built card means no chances.
  if (!s || !card.card()) return std::nullopt;
  try {
    // The edge percent is read from the global settings file on every call.
    return ToteChances(*s, *card.card(), board.wps,
                       ToteSettings::read(s->paths.globalSettings()).edgePercent);
  } catch (const std::exception& e) {
    // The table is printed all the same, without the chances.
    err << "No win chances: " << e.what() << std::endl;
    return std::nullopt;
  }
}

// Read up to one byte past the bound, so that an endless file (a device, a pipe) stops too.
std::string readCapture(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CommandFailed("Cannot read " + file + ".");
  // One byte more than the bound is requested. A file of exactly kMostCaptureBytes is accepted,
  // while one byte more is refused without reading any further.
  std::string text(kMostCaptureBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw CommandFailed("Cannot read " + file + ".");
  // Shrinks the text to the bytes actually read; a short read at end of file does not count as
  // bad().
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMostCaptureBytes)
    throw CommandFailed(file + " is larger than " + std::to_string(kMostCaptureBytes / 1024) +
                        " KB: a capture of a tote viewer is a few KB of text, so it was not "
                        "read.");
  return text;
}

Table tableOf(const std::string& kind) {
  // Any other kind means WPS; the --kind check allows only these three values.
  return kind == "perfecta" ? Table::Perfecta : kind == "quinela" ? Table::Quinela : Table::Wps;
}

std::string viewerName(ToteSource source) {
  return source == ToteSource::Link2Tote ? "Link2Tote" : "Racing Channel";
}

void parseCommand(CliContext& ctx, const ToteOptions& o) {
  const std::string capture = readCapture(o.file);
  const Table table = tableOf(o.kind);
  CardForTote card(ctx, o);
  // Only the win/place/show view names its race: the card of a probables view is chosen.
  if (card.wanted() && table != Table::Wps && o.race == 0)
    throw CommandFailed("A " + o.kind + " capture names no race: choose the card's with --race.");
  // The session is opened only when a race card is wanted.
  Session* s = card.wanted() ? &ctx.openSession() : nullptr;
  const auto work = [&] {
    const ToteContext context = contextOf(o, s, &card, ctx.port());
    // A probables view loads the card for --race up front; for WPS, loading is left to
    // context.SyncMainRace.
    if (s && table != Table::Wps) card.follow(*s, o.race);
    // The board stops at this before reading anything, as it does after its first capture.
    if (table == Table::Wps && HoldsNoOdds(capture)) throw CommandFailed(kNoDataMessage);
    ToteBoard board;
    const ParseOutcome outcome = table == Table::Wps        ? ParseWPS(board, capture, context)
                                 : table == Table::Perfecta ? ParsePerfecta(board, capture, context)
                                                            : ParseQuinela(board, capture, context);
    // TooEarly fails with no text of its own; Unusable names the file, the kind and the viewer,
    // and adds the parser's note.
    if (outcome.kind == ParseOutcome::Kind::TooEarly) throw CommandFailed("");
    if (outcome.kind == ParseOutcome::Kind::Unusable)
      throw CommandFailed(o.file + " is not a " + o.kind + " capture of the " +
                          viewerName(context.source) + " viewer.  " + outcome.note);
    // Notes go to the error stream, so the table on the output stream stays clean.
    if (!outcome.note.empty()) ctx.err << outcome.note << std::endl;
    printTable(ctx.out, board, table, o.csv,
               table == Table::Wps ? chancesFor(s, card, board, ctx.err) : std::nullopt);
  };
  if (s)
    withDatabase(*s, work);
  else
    work();
}

// The viewer on the desktop, reached through the capture module as the program reaches it.
struct Desktop {
  // The viewer module is loaded from the executable's folder when a Desktop is built, once per
  // command.
  std::unique_ptr<ToteViewer> viewer = LoadToteViewer(AppPaths::executableDir());
  JobGate gate;
};

// One update of the tote as the board makes it; fails when there is no viewer to read.
ToteUpdateResult captureOnce(Desktop& desktop, ToteBoard& board, const ToteContext& context,
                             ClickPoint first) {
  // The job is started anew for each update and held while it runs.
  auto job = desktop.gate.start(kToteJob, *context.port);
  ToteUpdateResult result = UpdateTote(*job, *desktop.viewer, board, context, first);
  if (result.outcome == ToteUpdateResult::Outcome::NoViewer)
    throw CommandFailed(result.notes.empty() ? "" : result.notes.front());
  return result;
}

void saveCaptures(const std::filesystem::path& folder, const ToteUpdateResult& result) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, text] : {std::pair{"wps.txt", &result.wpsText},
                                   {"perfecta.txt", &result.perfectaText},
                                   {"quinela.txt", &result.quinelaText}}) {
    // An empty text writes no file, so an older file of that name in the folder is left as it was.
    if (text->empty()) continue;
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file << *text;
    // The write is checked through the flush, before the file closes.
    if (!file.flush()) throw CommandFailed("Cannot write " + (folder / name).string() + ".");
  }
}

void captureCommand(CliContext& ctx, const ToteOptions& o) {
  CardForTote card(ctx, o);
  // Without a card the session still supplies the paths of the global settings, where the click
  // point is kept.
  Session& s = card.wanted() ? ctx.openSession() : ctx.session();
  const auto work = [&] {
    const ToteContext context = contextOf(o, card.wanted() ? &s : nullptr, &card, ctx.port());
    Desktop desktop;
    ToteBoard board;
    const ToteUpdateResult result =
        captureOnce(desktop, board, context, ReadClickPoint(s.paths.globalSettings()));
    // The texts are saved before the captured() check, so they are kept even when the capture
    // failed.
    if (!o.save.empty()) saveCaptures(o.save, result);
    if (!result.captured()) throw CommandFailed("");
    for (const std::string& note : result.notes) ctx.err << note << std::endl;
    const auto chances = chancesFor(card.wanted() ? &s : nullptr, card, board, ctx.err);
    if (o.csv) {
      // CSV prints the three tables one after another with no line between them; only WPS carries
      // the chances.
      for (Table t : {Table::Wps, Table::Perfecta, Table::Quinela})
        printTable(ctx.out, board, t, true, t == Table::Wps ? chances : std::nullopt);
      return;
    }
    printTable(ctx.out, board, Table::Wps, false, chances);
    ctx.out << "\n";
    printTable(ctx.out, board, Table::Perfecta, false);
    ctx.out << "\n";
    printTable(ctx.out, board, Table::Quinela, false);
  };
  if (card.wanted())
    withDatabase(s, work);
  else
    work();
}

// The log's person: each message once (a tote far from post says so at every snapshot), and
// Ctrl+C heard while the capture pauses.
class LogPort : public ForwardingPort {
 public:
  explicit LogPort(UserPort& inner) : ForwardingPort(inner) {}
  // Only a repeat of the immediately previous message is dropped: A, A, B, A shows A, B, A.
  void message(std::string_view text, Icon icon, std::string_view title = {}) override {
    if (text == last_) return;
    last_ = text;
    inner().message(text, icon, title);
  }

 private:
  std::string last_;
};

bool sleepUnlessInterrupted(std::chrono::steady_clock::time_point until) {
  // Checks every 50 ms, so Ctrl+C ends the wait within about 50 ms; returns false when
  // interrupted.
  while (!interrupted && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !interrupted;
}

void logCommand(CliContext& ctx, const ToteOptions& o) {
  Session& s = ctx.session();
  LogPort port(ctx.port());
  // No session and no card, so there are no chances and no marked card; the takeout comes from
  // --takeout or the defaults.
  ToteContext context = contextOf(o, nullptr, nullptr, port);
  // The capture reads only the win/place/show view.
  context.wpsOnly = true;
  const std::filesystem::path file = o.out;
  // The header is written only to a missing or empty file, so appending to an existing log keeps a
  // single header.
  if (!std::filesystem::exists(file) || std::filesystem::file_size(file) == 0)
    appendWhole(file, kToteLogHeader);

  Desktop desktop;
  const ClickPoint first = ReadClickPoint(s.paths.globalSettings());
  const auto every = std::chrono::seconds(o.every);
  // Ctrl+C sets the stop flag only while this object lives; the previous handler returns when the
  // function ends.
  InterruptStops stops;
  std::optional<WpsCapture> firstSnapshot;
  int snapshots = 0;
  std::string why = "Stopped.";
  for (;;) {
    const auto started = std::chrono::steady_clock::now();
    ToteBoard board;
    const ToteUpdateResult result = captureOnce(desktop, board, context, first);
    const WpsCapture& snapshot = board.wps;
    // A capture that failed, names no race or yields no rows is not written; the loop still waits
    // and tries again.
    const bool read = result.captured() && snapshot.race > 0 && !ToteLogRows(snapshot, "").empty();
    if (read) {
      // The first good snapshot fixes the race that later ones are compared against.
      if (!firstSnapshot) firstSnapshot = snapshot;
      const ToteLogStop stop = ToteLogStopAfter(*firstSnapshot, snapshot);
      // Checked before appending, so rows of the next race are never written.
      if (stop == ToteLogStop::RaceChanged) {
        why = "The tote moved on to race " + std::to_string(snapshot.race) + ": the log stops.";
        break;
      }
      // Built whole and appended in one write: a stop never leaves half a snapshot.
      appendWhole(file, ToteLogRows(snapshot, GeneralDateText(std::chrono::system_clock::now())));
      ++snapshots;
      // The post-time snapshot is written before the log stops.
      if (stop == ToteLogStop::Post && o.untilPost) {
        why = "Post time: the log stops.";
        break;
      }
    }
    // The interval is counted from the start of the capture. With --every 30 and a 4 s capture the
    // wait is about 26 s, and a capture longer than the interval is followed by the next one at
    // once.
    if (interrupted || !sleepUnlessInterrupted(started + every)) break;
  }
  // The reason and the count go to the error stream, for example "Post time: the log stops.  12
  // snapshots written to …".
  ctx.err << why << "  " << counted(snapshots, "snapshot", "snapshots") << " written to "
          << file.string() << "." << std::endl;
}

}  // namespace

void addToteCommands(CLI::App& app, CliContext& ctx) {
  auto* tote = app.add_subcommand("tote", "Read the tote: saved captures, the viewer, a log");
  tote->require_subcommand(1);

  auto parseOptions = std::make_shared<ToteOptions>();
  auto* parse = tote->add_subcommand(
      "parse", "Print the table the tote board shows for a capture text saved from a viewer");
  // The kind is required and limited to three values, so tableOf never falls through by accident.
  parse->add_option("--kind", parseOptions->kind, "The view captured: wps, perfecta or quinela")
      ->required()
      ->check(CLI::IsMember({"wps", "perfecta", "quinela"}));
  parse->add_option("FILE", parseOptions->file, "The capture text")->required();
  addSourceOption(parse, *parseOptions);
  addValueOptions(parse, *parseOptions);
  parse->callback([&ctx, parseOptions] { parseCommand(ctx, *parseOptions); });

  auto captureOptions = std::make_shared<ToteOptions>();
  auto* capture = tote->add_subcommand(
      "capture", "Read the tote viewer on the X display once and print the three tables");
  addSourceOption(capture, *captureOptions);
  addValueOptions(capture, *captureOptions);
  capture->add_option("--save", captureOptions->save,
                      "Also keep the texts captured in this folder");
  capture->callback([&ctx, captureOptions] { captureCommand(ctx, *captureOptions); });

  auto logOptions = std::make_shared<ToteOptions>();
  auto* log = tote->add_subcommand(
      "log",
      "Capture the win/place/show view on a rhythm and append one line per runner to a CSV file, "
      "until the race changes or Ctrl+C");
  // Between 1 and 3600 seconds.
  log->add_option("--every", logOptions->every, "Seconds between snapshots")
      ->required()
      ->check(wholeRange(1, 3600, "a number of seconds"));
  log->add_option("--out", logOptions->out, "The CSV file appended to")->required();
  log->add_flag("--until-post", logOptions->untilPost,
                "Stop after the first snapshot at 0 minutes to post");
  addSourceOption(log, *logOptions);
  log->callback([&ctx, logOptions] { logCommand(ctx, *logOptions); });
}

}  // namespace korvane
