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

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kProductName));
  QApplication::setApplicationVersion(QString::fromUtf8(kVersionText));
  QApplication::setOrganizationName(QString::fromUtf8(kCompanyName));
  // The desktop matches the windows to the menu entry (and its icon) by this name.
  QApplication::setDesktopFileName(QStringLiteral("korvane"));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(LogoPicture::badgeImage(256))));

  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("Korvane, greyhound handicapping"));
  options.addHelpOption();
  options.addVersionOption();
  const QCommandLineOption homeOption(
      QStringLiteral("home"),
      QStringLiteral("The application home (default: KORVANE_HOME, then the program's folder "
                     "when laid out as a home, then ~/.local/share/korvane)."),
      QStringLiteral("DIR"));
  const QCommandLineOption todayOption(
      QStringLiteral("today"),
      QStringLiteral("The date taken as today (default: the system date)."),
      QStringLiteral("M/D/YYYY"));
  options.addOption(homeOption);
  options.addOption(todayOption);
  options.process(app);

  // Without --today, today is the machine's date at each use: it moves on at midnight.
  DayClock today;
  if (options.isSet(todayOption)) {
    const auto parsed = CalendarDate::parse(options.value(todayOption).toStdString());
    if (!parsed) {
      QMessageBox::critical(nullptr, QString::fromUtf8(kProductName),
                            QStringLiteral("--today wants a date as month/day/year, for example "
                                           "3/5/2008."));
      return 2;
    }
    today = *parsed;
  }

  std::optional<std::filesystem::path> home;
  if (options.isSet(homeOption)) home = options.value(homeOption).toStdString();
  const HomeLocation where = locateHome(home, AppPaths::executableDir());
  const AppPaths paths(where.home);
  try {
    prepareHome(paths, where.sharedFiles);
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
  port.setTitleSource([&session] { return session.AppTitle; });

  frmEntries mainWindow(session);
  mainWindow.makeToteViewer = [] { return LoadToteViewer(AppPaths::executableDir()); };
  if (!mainWindow.StartUp()) return 1;
  mainWindow.showCentred();
  return app.exec();
}
