#pragma once

#include <QStringList>
#include <filesystem>

class QPrinter;

namespace korvane {

class UserPort;

// Prints a tip sheet file on the default printer, line after line in a fixed-pitch font with the
// tabs set every eight columns, so that the columns stand as they do in the file. With no printer
// installed it offers to save the sheet as a PDF beside the file instead.
class TipSheetPrinter {
 public:
  static bool printerInstalled();

  // Prints file (on the default printer, or as a PDF the person agrees to when printerInstalled
  // is false). Throws NumberedError when the file cannot be read or the printer fails.
  static void print(const std::filesystem::path& file, bool printerInstalled, UserPort& port);

  // The lines of a tip sheet file (CR LF line ends, UTF-8 text).
  static QStringList readLines(const std::filesystem::path& file);

  // Sets the lines on the printer's pages. Throws NumberedError when the printer cannot start.
  static void printLines(QPrinter& printer, const QStringList& lines);

  // Tabs expanded to the next multiple of eight columns.
  static QString expandTabs(const QString& line);
};

inline constexpr const char* kNoPrinterQuestion =
    "No printer is installed.  Save the tip sheet as a PDF file in the Picks folder instead?";
inline constexpr const char* kSavedAsPdfMessage = "The tip sheet was saved as ";

}  // namespace korvane
