// korvane-toteview: a simulated tote viewer window for trying and testing the tote board.
//
//   korvane-toteview --kind webbet|link2tote --race N --mtp M [--seed S] [--scratch 3,5]
//                    [--bets WPS,EXA,QIN,TRI,SPR] [--no-odds] [--minute-ms 60000]
//                    [--print wps|perfecta|quinela|pools]
//
// --print writes the text of one view to standard output instead of opening the window.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

#include "ToteScreen.h"
#include "ToteViewWindow.h"

using namespace korvane::toteview;

namespace {

// Empty pieces are skipped, so "3,,5" gives {3, 5}; a piece that is not a number becomes 0.
std::vector<int> numbers(const QString& list) {
  std::vector<int> out;
  for (const QString& piece : list.split(u',', Qt::SkipEmptyParts)) out.push_back(piece.toInt());
  return out;
}

// Pieces are trimmed and upper-cased, so " exa,qin" gives {"EXA", "QIN"}, the captions Web Bet's
// tabs compare against.
std::vector<std::string> words(const QString& list) {
  std::vector<std::string> out;
  for (const QString& piece : list.split(u',', Qt::SkipEmptyParts))
    out.push_back(piece.trimmed().toUpper().toStdString());
  return out;
}

int printView(const ScreenOptions& options, const QString& view) {
  // A screen is built so the market carries the options' minutes to post; the text builders are
  // called directly, so the no-odds flag and the offered bets never choose the view here.
  const ToteScreen screen(options);
  const ToteMarket& m = screen.market();
  const bool link2Tote = options.kind == ViewerKind::Link2Tote;
  std::string text;
  if (view == "wps")
    text = link2Tote ? Link2ToteWps(m) : WebBetWps(m, options.bets);
  else if (view == "perfecta")
    text = link2Tote ? Link2TotePerfecta(m) : WebBetProbables(m, options.bets, false);
  else if (view == "quinela")
    text = link2Tote ? Link2ToteQuinela(m) : WebBetProbables(m, options.bets, true);
  else if (view == "pools" && !link2Tote)
    text = WebBetPools(m, options.bets, "EXA");
  else
    return 2;
  std::cout << text << '\n';
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Printing a view, the help or the version needs no display.
  bool printing = false;
  // The arguments are scanned before any application object exists, since the widget application
  // needs a display; starts_with also catches "--print=wps".
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    printing = printing || arg.starts_with("--print") || arg == "-h" || arg == "--help" ||
               arg == "--help-all";
  }
  // Held through its base type so one pointer serves both the console and the widget application.
  std::unique_ptr<QCoreApplication> app = printing ? std::make_unique<QCoreApplication>(argc, argv)
                                                   : std::make_unique<QApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("korvane-toteview"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A simulated tote viewer window."));
  parser.addHelpOption();
  const QCommandLineOption kind(QStringLiteral("kind"), QStringLiteral("webbet or link2tote"),
                                QStringLiteral("KIND"), QStringLiteral("webbet"));
  const QCommandLineOption race(QStringLiteral("race"), QStringLiteral("The race number."),
                                QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption mtp(QStringLiteral("mtp"), QStringLiteral("Minutes to post."),
                               QStringLiteral("M"), QStringLiteral("10"));
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("The betting's seed."),
                                QStringLiteral("S"), QStringLiteral("1"));
  const QCommandLineOption scratch(QStringLiteral("scratch"),
                                   QStringLiteral("Scratched posts, e.g. 3,5."),
                                   QStringLiteral("POSTS"));
  const QCommandLineOption bets(QStringLiteral("bets"),
                                QStringLiteral("Web Bet's bets, e.g. WPS,EXA,QIN,TRI,SPR."),
                                QStringLiteral("BETS"));
  const QCommandLineOption noOdds(QStringLiteral("no-odds"),
                                  QStringLiteral("The tote has sent no odds yet."));
  const QCommandLineOption minute(QStringLiteral("minute-ms"),
                                  QStringLiteral("Length of a minute to post (0: the clock "
                                                 "stands)."),
                                  QStringLiteral("MS"), QStringLiteral("60000"));
  const QCommandLineOption print(QStringLiteral("print"),
                                 QStringLiteral("Print a view's text (wps, perfecta, quinela, "
                                                "pools) and end."),
                                 QStringLiteral("VIEW"));
  parser.addOptions({kind, race, mtp, seed, scratch, bets, noOdds, minute, print});
  // process answers --help itself and ends the program; it also ends it on an unknown option.
  parser.process(*app);

  ScreenOptions options;
  const QString kindText = parser.value(kind).toLower();
  // The kind is compared after lowering its case, so "WebBet" passes.
  if (kindText != "webbet" && kindText != "link2tote") {
    std::fprintf(stderr, "--kind is webbet or link2tote\n");
    return 2;
  }
  options.kind = kindText == "link2tote" ? ViewerKind::Link2Tote : ViewerKind::WebBet;
  // Non-numeric race, minutes or seed values become 0.
  options.race = parser.value(race).toInt();
  options.minutesToPost = parser.value(mtp).toInt();
  options.seed = parser.value(seed).toULongLong();
  options.scratched = numbers(parser.value(scratch));
  // Without --bets the default tab list stays; an empty --bets value leaves no bets at all.
  if (parser.isSet(bets)) options.bets = words(parser.value(bets));
  options.noOdds = parser.isSet(noOdds);
  // Printing returns before any window is made, matching the console-only application chosen
  // above.
  if (parser.isSet(print)) return printView(options, parser.value(print).toLower());

  ToteViewWindow window(options, parser.value(minute).toInt());
  window.show();
  return app->exec();
}
