/*
 * Reads a tip sheet file into lines and draws them in a 9-point fixed-pitch font, one line-spacing
 * apart. A new page starts when the next line would pass the bottom of the page. print uses the
 * default printer, or, with the person's Yes through the UserPort, a PDF beside the file that has
 * the same stem. A file that cannot be opened, and a painter that fails to begin or end, become
 * NumberedError with the numbers below.
 */
#include "ui/TipSheetPrinter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/base/NumberedError.h"
#include "core/base/UserPort.h"

namespace korvane {

namespace {

// The number Windows programs give a printer that cannot be used.
constexpr int kPrinterError = 482;
constexpr int kFileNotFound = 53;

}  // namespace

bool TipSheetPrinter::printerInstalled() {
  return !QPrinterInfo::defaultPrinter().isNull();
}

QStringList TipSheetPrinter::readLines(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  // A file that fails to open for any reason is reported as not found.
  if (!in.open(QIODevice::ReadOnly)) throw NumberedError(kFileNotFound, "File not found");
  QString text = QString::fromUtf8(in.readAll());
  // CR LF becomes LF, and one final newline is dropped so the split leaves no trailing empty line.
  // Example: "a\r\nb\r\n" gives "a" and "b".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

QString TipSheetPrinter::expandTabs(const QString& line) {
  QString out;
  for (const QChar c : line) {
    if (c == QLatin1Char('\t')) {
      // Pads to the next multiple of eight in the output so far. Example: "ab\tc" gives "ab" plus
      // six spaces, so "c" lands at column 8; a tab at column 8 adds eight spaces.
      out += QString(8 - out.size() % 8, QLatin1Char(' '));
    } else {
      out += c;
    }
  }
  return out;
}

void TipSheetPrinter::printLines(QPrinter& printer, const QStringList& lines) {
  QPainter painter;
  if (!painter.begin(&printer)) throw NumberedError(kPrinterError, "Printer error");
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int lineHeight = metrics.lineSpacing();
  const QRect page = painter.viewport();
  // y is a baseline; starting it at the ascent puts the top of the first line at the top of the
  // page.
  int y = metrics.ascent();
  for (const QString& line : lines) {
    // A page break happens when this line's descent would pass the viewport's bottom; y then
    // returns to the first baseline.
    if (y + metrics.descent() > page.height()) {
      printer.newPage();
      y = metrics.ascent();
    }
    painter.drawText(0, y, expandTabs(line));
    y += lineHeight;
  }
  if (!painter.end()) throw NumberedError(kPrinterError, "Printer error");
}

void TipSheetPrinter::print(const std::filesystem::path& file, bool printerInstalled,
                            UserPort& port) {
  const QStringList lines = readLines(file);
  const QString title = QString::fromStdString(file.stem().string());
  if (printerInstalled) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printLines(printer, lines);
    return;
  }
  // Any answer but Yes returns without printing and without an error.
  if (port.ask(kNoPrinterQuestion, Buttons::YesNo, Icon::Question) != Answer::Yes) return;
  std::filesystem::path pdf = file;
  // Same folder and stem, with the .pdf extension.
  pdf.replace_extension(".pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  printer.setDocName(title);
  printLines(printer, lines);
  port.message(kSavedAsPdfMessage + pdf.string(), Icon::Information);
}

}  // namespace korvane
