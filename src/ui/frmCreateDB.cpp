#include "ui/frmCreateDB.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "ui/CentreOnScreen.h"
#include "ui/QtUserPort.h"
#include "ui/Windows.h"

namespace korvane {

frmCreateDB::frmCreateDB(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      lblStatus(new QLabel(this)),
      ProgressBar1(new QProgressBar(this)),
      session_(session) {
  setObjectName(QStringLiteral("frmCreateDB"));
  const int width = twipsToPixels(kWidthTwips);
  const int height = twipsToPixels(kHeightTwips);
  setFixedSize(width, height);

  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  QFont font = lblStatus->font();
  font.setPointSizeF(kStatusPointSize);
  font.setBold(true);
  lblStatus->setFont(font);
  lblStatus->setGeometry(twipsToPixels(120), twipsToPixels(240), twipsToPixels(7575),
                         twipsToPixels(kLabelHeightTwips));
  lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblStatus->setWordWrap(true);

  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  const int barHeight = 16;
  ProgressBar1->setGeometry(0, height - barHeight, width, barHeight);

  Form_Load();
}

void frmCreateDB::Form_Load() {
  setWindowTitle(QStringLiteral("Creating Database") +
                 QString::fromStdString(CaptionSuffix(session_)));
  setStatus("Creating Race Database for " + session_.TrackName);
  ProgressBar1->setRange(0, kFillDays);
  ProgressBar1->setValue(0);
}

void frmCreateDB::setStatus(const std::string& text) {
  showStatus(QtUserPort::displayText(text));
}

void frmCreateDB::showStatus(const QString& shown) {
  // Every text in the one font: the longest ones outgrow a line in the fonts of some desktops,
  // and take a second line (the window grows for it) rather than a smaller font.
  lblStatus->setText(shown);
  const QRect needed = QFontMetrics(lblStatus->font())
                           .boundingRect(QRect(0, 0, lblStatus->width(), 10000),
                                         Qt::TextWordWrap | Qt::AlignLeft, shown);
  // The window keeps its largest height: it does not jump back and forth between texts.
  const int height = std::max(lblStatus->height(), needed.height() + 4);
  if (height == lblStatus->height()) return;
  lblStatus->resize(lblStatus->width(), height);
  const int bottom = lblStatus->geometry().bottom() + twipsToPixels(240);
  const int windowHeight = std::max(twipsToPixels(kHeightTwips), bottom + ProgressBar1->height());
  setFixedSize(width(), windowHeight);
  ProgressBar1->move(0, windowHeight - ProgressBar1->height());
}

CreationResult frmCreateDB::StartFill(PageFetcher fetch) {
  centreOnScreen(this);
  show();
  raise();
  session_.port->pumpEvents();

  // The creation's status texts and its day steps show here.
  const auto shown = QtUserPort::workIn(
      *session_.port,
      [this](const QString& text) {
        showStatus(text);
        // Kept in front of the splash and the main window while the fill lets events run.
        raise();
      },
      ProgressBar1);
  CreationResult result;
  try {
    result = korvane::StartFill(session_, std::move(fetch));
  } catch (...) {
    close();
    throw;
  }
  close();
  return result;
}

bool frmCreateDB::creating() const {
  return session_.jobs.running() == kCreationJob || session_.FillingDatabase;
}

void frmCreateDB::closeEvent(QCloseEvent* event) {
  if (creating()) {
    event->ignore();
    return;
  }
  event->accept();
}

void frmCreateDB::reject() {
  if (creating()) return;
  QDialog::reject();
}

}  // namespace korvane
