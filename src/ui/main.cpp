/*
 * Starts the program. It parses the command line first and answers help or version with only a
 * core application, then builds the GUI application, names it and sets its icon. Next it reads
 * --today and --home, prepares the home folder and makes it the working directory. Finally it
 * builds the session and the main window and runs the event loop. The exit code is 2 for a bad
 * --today and 1 for an unusable home or a failed StartUp.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/app/PrepareHome.h"
#include "core/base/AppPaths.h"
#include "core/base/CalendarDate.h"
#include "core/base/HomeLocation.h"
#include "core/db/Session.h"
#include "core/tote/ToteViewerModule.h"
#include "ui/LogoPicture.h"
#include "ui/QtUserPort.h"
#include "ui/frmEntries.h"

using namespace korvane;

namespace {

// The program's options, parsed before any window system is opened.
struct ProgramOptions {
  QCommandLineParser parser;
  QCommandLineOption home{QStringLiteral("home"),
                          QStringLiteral("The application home (default: KORVANE_HOME, then the "
                                         "program's folder when laid out as a home, then "
                                         "~/.local/share/korvane)."),
                          QStringLiteral("DIR")};
  QCommandLineOption today{QStringLiteral("today"),
                           QStringLiteral("The date taken as today (default: the system date)."),
                           QStringLiteral("M/D/YYYY")};

  ProgramOptions() {
    parser.setApplicationDescription(QStringLiteral("Korvane, greyhound handicapping"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(home);
    parser.addOption(today);
  }

  // Help and the version are printed and end the run: they need no display. (Other mistakes
  // are told once the toolkit has taken its own options, such as -platform.)
  bool onlyPrints(int argc, char* argv[]) {
    // The result of parse is ignored; all that matters here is whether a help or version name was
    // seen.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    const QStringList given = parser.optionNames();
    // These names cover the short and long forms that addHelpOption and addVersionOption register.
    for (const char* name : {"h", "help", "help-all", "?", "v", "version"})
      if (given.contains(QLatin1String(name))) return true;
    return false;
  }
};

void nameTheApplication() {
  QCoreApplication::setApplicationName(QString::fromUtf8(kProductName));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(kVersionText));
  QCoreApplication::setOrganizationName(QString::fromUtf8(kCompanyName));
}

}  // namespace

int main(int argc, char* argv[]) {
  ProgramOptions options;
  if (options.onlyPrints(argc, argv)) {
    // A core application is enough for process to print, and it opens no display.
    QCoreApplication printing(argc, argv);
    nameTheApplication();
    options.parser.process(printing);  // prints, and ends the run
    return 0;
  }

  // The GUI application is built before process(app), so the toolkit removes its own options
  // before the parser checks what is left.
  QApplication app(argc, argv);
  nameTheApplication();
  // The desktop matches the windows to the menu entry (and its icon) by this name.
  QApplication::setDesktopFileName(QStringLiteral("korvane"));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LogoPicture::badgeImage(256))));
  options.parser.process(app);
  const QCommandLineOption& homeOption = options.home;
  const QCommandLineOption& todayOption = options.today;

  // Without --today, today is the machine's date at each use: it moves on at midnight.
  DayClock today;
  if (options.parser.isSet(todayOption)) {
    const auto parsed = CalendarDate::parse(options.parser.value(todayOption).toStdString());
    if (!parsed) {
      QMessageBox::critical(nullptr, QString::fromUtf8(kProductName),
                            QStringLiteral("--today wants a date as month/day/year, for example "
                                           "3/5/2008."));
      return 2;
    }
    // With --today the date stays fixed for the whole run.
    today = *parsed;
  }

  std::optional<std::filesystem::path> home;
  // Without --home, locateHome chooses the home from its own defaults and the executable's folder.
  if (options.parser.isSet(homeOption)) home = options.parser.value(homeOption).toStdString();
  const HomeLocation where = locateHome(home, AppPaths::executableDir());
  const AppPaths paths(where.home);
  try {
    prepareHome(paths, where.sharedFiles);
    // From here on, relative paths resolve against the home. A failure in either step ends the run
    // with code 1.
    std::filesystem::current_path(paths.home());
  } catch (const std::exception& e) {
    QMessageBox::critical(
        nullptr, QString::fromUtf8(kProductName),
        QStringLiteral("The application folder %1 cannot be used:\n%2")
            .arg(QString::fromStdString(paths.home().string()), QString::fromLocal8Bit(e.what())));
    return 1;
  }

  QtUserPort port;
  Session session(paths, port, std::move(today));
  // The port reads the session's AppTitle on each call, so later title changes show up.
  port.setTitleSource([&session] { return session.AppTitle; });

  frmEntries mainWindow(session);
  // Each call loads a tote viewer module from the executable's folder.
  mainWindow.makeToteViewer = [] { return LoadToteViewer(AppPaths::executableDir()); };
  // If StartUp fails, the run ends with code 1 before the window is shown.
  if (!mainWindow.StartUp()) return 1;
  mainWindow.showCentred();
  return app.exec();
}
