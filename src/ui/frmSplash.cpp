#include "ui/frmSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/Session.h"
#include "ui/LogoPicture.h"

namespace korvane {

frmSplash::frmSplash(QWidget* mainWindow, int minimumShowMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picLogo(new LogoPicture(LogoPicture::Form::Badge, this)),
      lblProductName(new QLabel(QString::fromUtf8(kProductName), this)),
      lblVersion(new QLabel(this)),
      lblCompany(new QLabel(this)),
      lblCopyright(new QLabel(this)),
      SplashTimer(new QTimer(this)),
      mainWindow_(mainWindow),
      minimumShowMs_(minimumShowMs) {
  setObjectName(QStringLiteral("frmSplash"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QString::fromUtf8(kProductName));

  lblProductName->setObjectName(QStringLiteral("lblProductName"));
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblCompany->setObjectName(QStringLiteral("lblCompany"));
  lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
  picLogo->setObjectName(QStringLiteral("picLogo"));
  SplashTimer->setObjectName(QStringLiteral("SplashTimer"));

  // Arial where installed; Qt falls back to the nearest sans serif otherwise.
  QFont productFont(QStringLiteral("Arial"), 36);
  productFont.setStyleHint(QFont::SansSerif);
  productFont.setBold(true);
  productFont.setItalic(true);
  lblProductName->setFont(productFont);

  lblVersion->setText(QStringLiteral("Version %1.%2").arg(kVersionMajor).arg(kVersionMinor));
  lblCompany->setText(QString::fromUtf8(kCompanyName));
  lblCopyright->setText(QString::fromUtf8(kLegalCopyright));
  QFont versionFont = lblVersion->font();
  versionFont.setPointSize(versionFont.pointSize() + 3);
  versionFont.setBold(true);
  lblVersion->setFont(versionFont);

  picLogo->setFixedSize(180, 180);
  auto* texts = new QVBoxLayout;
  texts->addStretch(1);
  texts->addWidget(lblProductName);
  texts->addWidget(lblVersion);
  texts->addSpacing(24);
  texts->addWidget(lblCompany);
  texts->addWidget(lblCopyright);
  texts->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(24, 24, 32, 24);
  layout->setSpacing(28);
  layout->addWidget(picLogo);
  layout->addLayout(texts);
  QPalette look = palette();
  look.setColor(QPalette::Window, QColor(250, 247, 236));
  look.setColor(QPalette::WindowText, QColor(9, 48, 27));
  setPalette(look);
  setAutoFillBackground(true);

  SplashTimer->setInterval(minimumShowMs_);
  connect(SplashTimer, &QTimer::timeout, this, &frmSplash::SplashTimer_Timer);
}

void frmSplash::paintEvent(QPaintEvent*) {
  // Without a title bar the window needs an edge of its own.
  QPainter painter(this);
  painter.setPen(QPen(QColor(22, 92, 52), 3));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void frmSplash::ShowSplash() {
  SplashTimer->setInterval(minimumShowMs_);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  show();
  raise();
  SplashTimer->start();
  QCoreApplication::processEvents();
}

void frmSplash::SplashTimer_Timer() {
  TimeUpFlag = true;
  SplashTimer->stop();
  if (ReadyFlag) HideSplash();
}

void frmSplash::ReadyToWork() {
  ReadyFlag = true;
  if (TimeUpFlag) HideSplash();
}

void frmSplash::HideSplash() {
  if (mainWindow_) mainWindow_->setEnabled(true);
  SplashTimer->stop();
  close();
}

}  // namespace korvane
